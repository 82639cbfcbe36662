#pragma once

#include "commands/CmdExtensionCall.h"

namespace vora::commands {

// Reads an extension's texts for the host's user-interface locale.
class CmdGetLocalizedValues : public CmdExtensionCall {
public:
    static CmdGetLocalizedValues* Command(IServiceContext* context, IKZString* extensionId);

    // Keys to texts, where a text may be null. Null until Execute has succeeded.
    virtual IKZMap* GetLocalizedValues() = 0;
};

} // namespace vora::commands
