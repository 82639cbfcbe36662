#include "host/IEnvironment.h"

#include "core/ResourceUtility.h"
#include "core/VersionString.h"

namespace vora::services::host {

namespace {

using vora::harbex::util::ResourceUtility;

constexpr int kFirstVersionWithEngineLocation = 4;

KZRef<IKZString> Keep(const char* text)
{
    return IKZString::CreateRef(KZNullPtr::CheckNotNull(text));
}

class Environment final : public IEnvironment {
public:
    explicit Environment(const HarbexHostData& host)
        : m_hostDataVersion(host.version),
          m_appName(Keep(host.appName)),
          m_appVersion(Keep(host.appVersion)),
          m_locale(Keep(host.locale)),
          m_userInterfaceLocale(host.userInterfaceLocale ? Keep(host.userInterfaceLocale) : m_locale),
          m_yoleVersion(Keep(OrEmpty(host.yoleVersion)))
    {
        if (host.version >= kFirstVersionWithEngineLocation && host.htmlEngineLocation)
            m_htmlEngineLocation = Keep(host.htmlEngineLocation);
    }

    int GetHostDataVersion() override { return m_hostDataVersion; }
    IKZString* GetAppName() override { return m_appName; }
    IKZString* GetAppId() override { return m_appName; }
    IKZString* GetAppVersion() override { return m_appVersion; }
    IKZString* GetLocale() override { return m_locale; }
    IKZString* GetUserInterfaceLocale() override { return m_userInterfaceLocale; }
    IKZString* GetYoleVersion() override { return m_yoleVersion; }
    IKZString* GetRuntimeVersion() override { return "4.0.0"_kz; }
    IKZString* GetSystemDirectory() override { return ResourceUtility::GetVoraSystemDirectory(); }
    IKZString* GetUserDirectory() override { return ResourceUtility::GetVoraUserDirectory(); }
    IKZString* GetHtmlEngineLocation() override { return m_htmlEngineLocation; }

    IKZString* GetLibraryVersion() override
    {
        return IKZString::Format("%d.%d.%d.%d", kMajorVersion, kMinorVersion, kMicroVersion, kBuildNumber);
    }

    IKZString* GetSystemPath(unsigned id) override
    {
        return utility::IGetSystemPathStrategy::GetStrategy()->GetSystemPath(id);
    }

private:
    int m_hostDataVersion;
    KZRef<IKZString> m_appName;
    KZRef<IKZString> m_appVersion;
    KZRef<IKZString> m_locale;
    KZRef<IKZString> m_userInterfaceLocale;
    KZRef<IKZString> m_yoleVersion;
    KZRef<IKZString> m_htmlEngineLocation;
};

} // namespace

KZRef<IEnvironment> IEnvironment::Create(const HarbexHostData* hostData)
{
    return MakeRef<Environment>(*KZNullPtr::CheckNotNull(hostData));
}

} // namespace vora::services::host
