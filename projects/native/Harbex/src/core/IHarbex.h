#pragma once

#include "HarbexHost.h"
#include "core/IService.h"

#include <string>

namespace vora {
class IAppServices;
}
namespace vora::event {
class IEventManager;
}
namespace vora::services::harbex {
class IYDMService;
}
namespace vora::services::host {
class IApplicationCallbacks;
class IEnvironment;
} // namespace vora::services::host

namespace vora::internal {

// The one object behind the exported functions. Making it is the library's start-up, and it owns every service.
class IHarbex : public IKZType {
public:
    // All or nothing: on a failure the services that had started are stopped again.
    static KZRef<IHarbex> Create(const HarbexHostData* hostData, const HarbexSkinInfo* skinInfo,
                                 bool isApplicationOffline);
    // Not retained. Throws a HarbexException when there is none.
    static IHarbex* GetInstance();

    // Stops the services, the latest first. They may call the exported functions meanwhile, so the owner calls this
    // before it lets go.
    virtual void Shutdown() = 0;

    // Finds any service.
    virtual IServiceContext* GetServiceContext() = 0;
    virtual KZRef<services::host::IApplicationCallbacks> GetApplicationCallbacks() = 0;
    virtual KZRef<IAppServices> GetAppServices() = 0;
    virtual KZRef<event::IEventManager> GetEventManager() = 0;
    virtual KZRef<services::host::IEnvironment> GetEnvironment() = 0;
    virtual KZRef<services::harbex::IYDMService> GetYDMService() = 0;

    // These three throw KZIllegalArgument for an empty id.
    virtual HarbexErrorCode LoadExtension(const std::string& extensionId) = 0;
    virtual HarbexErrorCode UnloadExtension(const std::string& extensionId) = 0;
    // A call out of player content. The answer lasts until the next one.
    virtual HarbexErrorCode ExtensionCall(const std::string& extensionId, const char* request, const char** result) = 0;

    // Stores a copy of the jobs that PurgeJobs frees, and answers their number.
    virtual int GetJobs(HarbexJob*** jobs) = 0;
    virtual void PurgeJobs(HarbexJob** jobs) = 0;

    virtual void DYIAsyncCallback(const std::string& extensionId, const char* token, const char* data) = 0;
    // The buffer has HARBEX_DUMP_PATH_SIZE bytes.
    virtual HarbexErrorCode DumpInstallationInfo(char* buffer) = 0;
};

} // namespace vora::internal
