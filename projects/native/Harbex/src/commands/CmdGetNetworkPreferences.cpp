#include "commands/CmdGetNetworkPreferences.h"

#include "commands/CommandChecks.h"
#include "services/IPreferencesService.h"

namespace vora::commands {
namespace {

using services::harbex::IPreferencesService;

class CmdGetNetworkPreferencesImpl final : public CmdGetNetworkPreferences {
public:
    explicit CmdGetNetworkPreferencesImpl(IServiceContext* context)
        : m_appServices(context->GetService<IAppServices>()), m_preferences(context->GetService<IPreferencesService>())
    {
    }

    HarbexErrorCode Execute() override
    {
        m_isAppOnline = m_appServices->IsAppOnline();
        m_adminPreference = m_preferences->GetAdminOnlinePref();
        m_userPreference = m_preferences->GetUserOnlinePref();
        return HarbexErrorCode_success;
    }

    IKZBool* IsAppOnline() const override { return IKZBool::Create(m_isAppOnline); }
    IKZBool* GetAdminOnlinePreference() const override { return IKZBool::Create(m_adminPreference); }
    IKZBool* GetUserOnlinePreference() const override { return IKZBool::Create(m_userPreference); }

private:
    KZRef<IAppServices> m_appServices;
    KZRef<IPreferencesService> m_preferences;
    bool m_isAppOnline = false;
    bool m_adminPreference = false;
    bool m_userPreference = false;
};

} // namespace

CmdGetNetworkPreferences* CmdGetNetworkPreferences::Command(IServiceContext* context, IKZString* extensionId)
{
    Require(context, "context not set");
    RequireText(extensionId, "extensionId not set");
    return MakeAutoReleased<CmdGetNetworkPreferencesImpl>(context);
}

} // namespace vora::commands
