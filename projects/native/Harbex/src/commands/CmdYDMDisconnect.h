#pragma once

#include "commands/CmdExtensionCall.h"

namespace vora::commands {

// Closes a sign-in connection.
class CmdYDMDisconnect : public CmdExtensionCall {
public:
    static CmdYDMDisconnect* Command(IServiceContext* context, IKZString* extensionId, IKZString* reference);

    // What the launcher answered, 0 for success.
    virtual int GetStatus() const = 0;
};

} // namespace vora::commands
