#include "services/IPreferencesService.h"

#include "core/Preferences.h"

namespace vora::services::harbex {
namespace {

class PreferencesService final : public IPreferencesService {
public:
    bool GetAdminOnlinePref() override { return vora::GetAdminOnlinePref(); }
    bool GetUserOnlinePref() override { return vora::GetUserOnlinePref(); }

    IKZNumber* GetLastTqsUpdateCheck() override { return IKZNumber::Create(vora::GetLastTqsUpdateCheck()); }

    void SetLastTqsUpdateCheck(IKZType* time) override
    {
        vora::SetLastTqsUpdateCheck(ToUTF8(KZNullPtr::CheckNotNull(time)->Description()));
    }

    IKZString* GetLastTqsETag() override { return IKZString::Create(vora::GetLastTqsETag()); }
    void SetLastTqsETag(IKZString* eTag) override { vora::SetLastTqsETag(ToUTF8(eTag)); }
    IKZNumber* GetTqsUpdateCheckIntervall() override { return IKZNumber::Create(vora::GetTqsUpdateCheckIntervall()); }
    IKZString* GetTqsManifestBaseUrl() override { return IKZString::Create(vora::GetTqsManifestBaseUrl()); }

    IKZString* GetCacheFolder() override
    {
        return IKZEnvironment::Get()->ApplicationSupportDirectory("Orvel/QEXServiceManager4/cache/"_kz);
    }

    IKZNumber* GetSkelwinOptInState() override { return IKZNumber::Create(vora::GetSkelwinOptInState()); }
    IKZString* GetSkelwinGUID() override { return IKZString::Create(vora::GetSkelwinGUID()); }
    IKZString* GetSkelwinProductFamily() override { return IKZString::Create(vora::GetSkelwinProductFamily()); }

    IKZMutableMap* GetSkelwinHostAppInfo(IKZString* hostName) override
    {
        return vora::GetSkelwinHostAppInfo(ToUTF8(hostName));
    }
};

} // namespace

KZRef<IPreferencesService> IPreferencesService::Create()
{
    return MakeRef<PreferencesService>();
}

} // namespace vora::services::harbex
