#pragma once

#include "commands/CmdExtensionCall.h"

namespace vora::commands {

// Whether the host is online, and whether the administrator and the user allow it.
class CmdGetNetworkPreferences : public CmdExtensionCall {
public:
    static CmdGetNetworkPreferences* Command(IServiceContext* context, IKZString* extensionId);

    virtual IKZBool* IsAppOnline() const = 0;
    virtual IKZBool* GetAdminOnlinePreference() const = 0;
    virtual IKZBool* GetUserOnlinePreference() const = 0;
};

} // namespace vora::commands
