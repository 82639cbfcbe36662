#pragma once

#include "core/Foundation.h"

namespace vora::services::core {

class IServiceContext;

// A long-lived part of the library. Each service interface has a static member ID, under which it is registered.
class IService : public IKZType {
public:
    // Called once, on registration. Only the services that were registered earlier can be found.
    virtual void Activate(IServiceContext*) {}
    // Called once, while those services are still active. Whatever holds the context must let go of it here.
    virtual void Deactivate(IServiceContext*) {}
};

// How a service finds its peers.
class IServiceContext : public IKZType {
public:
    // The service is not retained. Throws NoSuchServiceException.
    virtual IService* GetService(IKZString* id) = 0;

    template <class T>
    T* GetService(IKZString* id = T::ID)
    {
        return KZDynamicCast<T>(GetService(id));
    }
};

class NoSuchServiceException : public kzfoundation::base::KZExceptionKind<NoSuchServiceException> {
public:
    using KZExceptionKind::KZExceptionKind;
};

} // namespace vora::services::core

namespace vora {
using services::core::IService;
using services::core::IServiceContext;
} // namespace vora
