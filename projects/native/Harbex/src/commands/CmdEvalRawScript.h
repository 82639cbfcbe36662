#pragma once

#include "commands/CmdExtensionCall.h"

namespace vora::commands {

// Evaluates a text in the extension's script engine. Calls from other threads wait; nested ones proceed.
class CmdEvalRawScript : public CmdExtensionCall {
public:
    static CmdEvalRawScript* Command(IServiceContext* context, IKZString* extensionId, IKZString* script,
                                     IKZString* internalId);

    virtual IKZString* GetResult() const = 0;
};

} // namespace vora::commands
