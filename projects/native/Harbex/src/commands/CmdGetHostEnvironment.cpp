#include "commands/CmdGetHostEnvironment.h"

#include "commands/CommandChecks.h"
#include "core/ResourceUtility.h"
#include "host/IEnvironment.h"
#include "host/SkinInfo.h"
#include "services/IPreferencesService.h"

namespace vora::commands {
namespace {

using services::harbex::IPreferencesService;
using services::host::IEnvironment;

class CmdGetHostEnvironmentImpl final : public CmdGetHostEnvironment {
public:
    CmdGetHostEnvironmentImpl(IServiceContext* context, IKZString* extensionId)
        : m_environment(context->GetService<IEnvironment>()),
          m_appServices(context->GetService<IAppServices>()),
          m_preferences(context->GetService<IPreferencesService>()),
          m_extensionId(extensionId)
    {
    }

    HarbexErrorCode Execute() override
    {
        RequireRecord(m_appServices, m_extensionId);
        ReadIdentity();
        ReadOnlineState();
        ReadSkin();
        return HarbexErrorCode_success;
    }

    IKZString* GetHarbexVersion() const override { return m_harbexVersion; }
    IKZString* GetPlayerVersion() const override { return m_playerVersion; }
    IKZString* GetAppName() const override { return m_appName; }
    IKZString* GetAppId() const override { return m_appId; }
    IKZString* GetAppVersion() const override { return m_appVersion; }
    IKZString* GetAppLocale() const override { return m_locale; }
    IKZString* GetAppUILocale() const override { return m_userInterfaceLocale; }
    IKZBool* IsAppOnline() const override { return m_isAppOnline; }
    IKZBool* GetAdminOnlinePreference() const override { return m_adminPreference; }
    IKZBool* GetUserOnlinePreference() const override { return m_userPreference; }
    const HarbexSkinInfo* GetSkinInfo() const override { return m_skin; }
    IKZBool* IsSkinInfoValid() const override { return m_isSkinValid; }
    IKZString* GetBaseFontFamily() const override { return m_baseFontFamily; }
    IKZString* GetBaseFontSize() const override { return m_baseFontSize; }

    IKZBool* IsAppOffline() const override
    {
        Require(m_isAppOnline && m_adminPreference && m_userPreference, "invalid parameters");
        return IKZBool::Create(!(m_isAppOnline->Value() && m_adminPreference->Value() && m_userPreference->Value()));
    }

private:
    void ReadIdentity()
    {
        m_harbexVersion = m_environment->GetLibraryVersion();
        m_playerVersion = m_environment->GetYoleVersion();
        m_appName = m_environment->GetAppName();
        m_appId = m_environment->GetAppId();
        m_appVersion = m_environment->GetAppVersion();
        m_locale = m_environment->GetLocale();
        m_userInterfaceLocale = m_environment->GetUserInterfaceLocale();
    }

    void ReadOnlineState()
    {
        m_isAppOnline = IKZBool::Create(m_appServices->IsAppOnline());
        m_adminPreference = IKZBool::Create(m_preferences->GetAdminOnlinePref());
        m_userPreference = IKZBool::Create(m_preferences->GetUserOnlinePref());
    }

    void ReadSkin()
    {
        m_skin = m_appServices->GetAppSkinInfo();
        HarbexException::Assert(m_skin, HarbexErrorCode_internalError, "no valid skin info found");
        m_isSkinValid = IKZBool::Create(IsValidSkinInfo(m_skin));
        m_baseFontFamily = IKZString::Create(OrEmpty(m_skin->baseFontFamily));
        m_baseFontSize = IKZString::Format("%d", m_skin->baseFontSize);
    }

    KZRef<IEnvironment> m_environment;
    KZRef<IAppServices> m_appServices;
    KZRef<IPreferencesService> m_preferences;
    KZRef<IKZString> m_extensionId;

    KZRef<IKZString> m_harbexVersion;
    KZRef<IKZString> m_playerVersion;
    KZRef<IKZString> m_appName;
    KZRef<IKZString> m_appId;
    KZRef<IKZString> m_appVersion;
    KZRef<IKZString> m_locale;
    KZRef<IKZString> m_userInterfaceLocale;
    KZRef<IKZBool> m_isAppOnline;
    KZRef<IKZBool> m_adminPreference;
    KZRef<IKZBool> m_userPreference;
    const HarbexSkinInfo* m_skin = nullptr;
    KZRef<IKZBool> m_isSkinValid;
    KZRef<IKZString> m_baseFontFamily;
    KZRef<IKZString> m_baseFontSize;
};

} // namespace

CmdGetHostEnvironment* CmdGetHostEnvironment::Command(IServiceContext* context, IKZString* extensionId)
{
    Require(context, "context not set");
    RequireText(extensionId, "inExtensionID not set");
    return MakeAutoReleased<CmdGetHostEnvironmentImpl>(context, extensionId);
}

} // namespace vora::commands
