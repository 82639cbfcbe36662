#pragma once

#include "commands/CmdExtensionCall.h"

namespace vora::commands {

// Asks for an access token, which arrives later as an event. The last three texts may be null.
class CmdYDMFetchAccessToken : public CmdExtensionCall {
public:
    static CmdYDMFetchAccessToken* Command(IServiceContext* context, IKZString* reference, IKZString* extensionId,
                                           IKZString* clientId, IKZString* clientSecret, IKZString* userAccountGuid,
                                           IKZString* serviceAccountGuid, IKZString* scope);

    // What the launcher answered, 0 for success.
    virtual int GetStatus() const = 0;
};

} // namespace vora::commands
