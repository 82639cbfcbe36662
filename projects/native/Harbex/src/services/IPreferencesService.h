#pragma once

#include "core/IService.h"

namespace vora::services::harbex {

// The settings of core/Preferences.h as autoreleased objects.
class IPreferencesService : public core::IService {
public:
    static inline IKZString* const ID = "vora::services::harbex::IPreferencesService"_kz;

    static KZRef<IPreferencesService> Create();

    virtual bool GetAdminOnlinePref() = 0;
    virtual bool GetUserOnlinePref() = 0;

    virtual IKZNumber* GetLastTqsUpdateCheck() = 0;
    virtual void SetLastTqsUpdateCheck(IKZType* time) = 0;
    virtual IKZString* GetLastTqsETag() = 0;
    virtual void SetLastTqsETag(IKZString* eTag) = 0;
    virtual IKZNumber* GetTqsUpdateCheckIntervall() = 0;
    virtual IKZString* GetTqsManifestBaseUrl() = 0;

    // Ends in "/", and need not exist.
    virtual IKZString* GetCacheFolder() = 0;

    virtual IKZNumber* GetSkelwinOptInState() = 0;
    virtual IKZString* GetSkelwinGUID() = 0;
    virtual IKZString* GetSkelwinProductFamily() = 0;
    virtual IKZMutableMap* GetSkelwinHostAppInfo(IKZString* hostName) = 0;
};

} // namespace vora::services::harbex
