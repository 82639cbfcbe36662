#pragma once

#include "commands/CmdExtensionCall.h"

namespace vora::commands {

// Asks the host to change the state of the extension's panel. The only parameter is the state's name.
class CmdRequestStateChange : public CmdExtensionCall {
public:
    static CmdRequestStateChange* Command(IServiceContext* context, IKZString* extensionId, IKZList* parameters);
};

} // namespace vora::commands
