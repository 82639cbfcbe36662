#pragma once

#include "commands/CmdExtensionCall.h"

namespace vora::commands {

// Marks an extension loaded or unloaded and announces it. Unloading frees its script engine and its menu.
class CmdSetIsLoaded : public CmdExtensionCall {
public:
    static CmdSetIsLoaded* Command(IServiceContext* context, IKZString* extensionId, IKZString* targetId,
                                   IKZBool* isLoaded);
};

} // namespace vora::commands
