#pragma once

#include "commands/CmdExtensionCall.h"

namespace vora::commands {

// Who the host is, whether it is online and how it looks.
class CmdGetHostEnvironment : public CmdExtensionCall {
public:
    static CmdGetHostEnvironment* Command(IServiceContext* context, IKZString* extensionId);

    virtual IKZString* GetHarbexVersion() const = 0;
    virtual IKZString* GetPlayerVersion() const = 0;
    virtual IKZString* GetAppName() const = 0;
    virtual IKZString* GetAppId() const = 0;
    virtual IKZString* GetAppVersion() const = 0;
    virtual IKZString* GetAppLocale() const = 0;
    virtual IKZString* GetAppUILocale() const = 0;
    virtual IKZBool* IsAppOnline() const = 0;
    virtual IKZBool* GetAdminOnlinePreference() const = 0;
    virtual IKZBool* GetUserOnlinePreference() const = 0;
    // True unless the host is online and both preferences allow it.
    virtual IKZBool* IsAppOffline() const = 0;
    // Borrowed: valid until the host sets another skin.
    virtual const HarbexSkinInfo* GetSkinInfo() const = 0;
    virtual IKZBool* IsSkinInfoValid() const = 0;
    virtual IKZString* GetBaseFontFamily() const = 0;
    virtual IKZString* GetBaseFontSize() const = 0;
};

} // namespace vora::commands
