#pragma once

#include "event/EventData.h"

#include <memory>
#include <string>

namespace vora::servicemgr::api {

enum class ServiceManagerLauncherVersion { DY6 = 6, Current = 7 };

struct Status {
    int code = 0;
    std::string message;
};

struct UpdateExtensionsData {
    std::string eTag;
    int statusCode = 0;
    std::string statusMessage;
};

std::string GetLibraryPath(ServiceManagerLauncherVersion version);

// The launcher's C functions, with records that own their texts. The launcher is loaded by the first call, and a
// function that cannot be found is a std::runtime_error. Any thread.
class IServiceManagerAPI {
public:
    // Throws std::runtime_error when the launcher is not installed.
    static std::unique_ptr<IServiceManagerAPI> Create(ServiceManagerLauncherVersion version);
    static bool ServiceManagerExists(ServiceManagerLauncherVersion version);

    virtual ~IServiceManagerAPI() = default;

    // The reference is empty after a failure.
    virtual Status YDMConnect(const std::string& callerId, std::string& reference) = 0;
    virtual Status YDMDisconnect(const std::string& callerId, const std::string& reference) = 0;
    virtual Status YDMFetchAccessToken(const std::string& callerId, const std::string& reference,
                                       const std::string& clientId, const std::string& clientSecret,
                                       const std::string& userAccountGuid, const std::string& serviceAccountGuid,
                                       const std::string& scope) = 0;
    virtual Status YDMFetchAccounts(const std::string& callerId, const std::string& reference,
                                    const std::string& clientId, std::string& accounts) = 0;
    virtual Status YDMSetProxyCredentials(const std::string& callerId, const std::string& userName,
                                          const std::string& password) = 0;

    virtual Status RegisterForEvents(const std::string& clientId, IEventDataListener* listener) = 0;
    virtual Status DispatchEvent(const std::string& clientId, const EventData& event) = 0;

    virtual UpdateExtensionsData CheckForUpdates(const std::string& appName, const std::string& updateUrl,
                                                 const std::string& eTag) = 0;

    // Shuts the launcher down, as destruction does. It is unloaded once no call is inside it any more.
    virtual void Terminate() = 0;
};

} // namespace vora::servicemgr::api
