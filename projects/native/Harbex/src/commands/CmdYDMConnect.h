#pragma once

#include "commands/CmdExtensionCall.h"

namespace vora::commands {

// Opens a sign-in connection.
class CmdYDMConnect : public CmdExtensionCall {
public:
    static CmdYDMConnect* Command(IServiceContext* context, IKZString* extensionId);

    // The reference that the other sign-in commands take; empty after a failure.
    virtual IKZString* GetResult() const = 0;
    // What the launcher answered, 0 for success.
    virtual int GetStatus() const = 0;
};

} // namespace vora::commands
