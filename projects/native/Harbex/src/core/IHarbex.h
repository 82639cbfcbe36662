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
    virtual KZRef<services::host::IEnvironment> GetEnvironment() = 0;
};

} // namespace vora::internal
