#pragma once

#include "commands/CmdExtensionCall.h"

namespace vora::commands {

// Always denied on this platform.
class CmdLaunchBrowser : public CmdExtensionCall {
public:
    static CmdLaunchBrowser* Command(IServiceContext* context, IKZString* extensionId, IKZString* url);
};

} // namespace vora::commands
