#pragma once

#include "commands/CmdExtensionCall.h"

namespace vora::commands {

// Sets the user and password with which sign-in passes a proxy. The password may be empty.
class CmdYDMSetProxyCredentials : public CmdExtensionCall {
public:
    static CmdYDMSetProxyCredentials* Command(IServiceContext* context, IKZString* extensionId, IKZString* userName,
                                              IKZString* password);

    // What the launcher answered, 0 for success.
    virtual int GetStatus() const = 0;
};

} // namespace vora::commands
