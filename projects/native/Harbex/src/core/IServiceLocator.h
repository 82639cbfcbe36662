#pragma once

#include "core/IService.h"

namespace vora::services::core {

// Owns the services. It takes no lock: they are registered and disposed of on the main thread.
class IServiceLocator : public IServiceContext {
public:
    static KZRef<IServiceLocator> Create();

    // Activates the service and then makes it findable, so one whose Activate throws is not registered.
    virtual void RegisterService(IKZString* id, IService* service) = 0;
    // Deactivates and drops every service, the latest first. The destructor does so too.
    virtual void DisposeAll() = 0;
};

class DuplicateServiceException : public kzfoundation::base::KZExceptionKind<DuplicateServiceException> {
public:
    using KZExceptionKind::KZExceptionKind;
};

} // namespace vora::services::core
