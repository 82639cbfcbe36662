#pragma once

#include "commands/CmdExtensionCall.h"

namespace vora::commands {

// Lists the accounts that are signed in.
class CmdYDMFetchAccounts : public CmdExtensionCall {
public:
    static CmdYDMFetchAccounts* Command(IServiceContext* context, IKZString* reference, IKZString* extensionId,
                                        IKZString* clientId);

    virtual IKZString* GetAccounts() const = 0;
    // What the launcher answered, 0 for success.
    virtual int GetCode() const = 0;
};

} // namespace vora::commands
