#include "core/IServiceLocator.h"

#include "core/Guards.h"

#include <unordered_map>
#include <vector>

namespace vora::services::core {

namespace {

[[noreturn]] void ThrowNotFound(IKZString* id)
{
    NoSuchServiceException::Throw("Service not found: %@", id);
}

class ServiceContext final : public IServiceContext {
public:
    ServiceContext(IServiceLocator* locator, IKZString* id, IService* service)
        : m_locator(locator), m_id(IKZString::CreateRef(id)), m_service(service)
    {
    }

    ~ServiceContext() override
    {
        if (m_active)
            LogQuietly(IKZLog::kError, "Disposing IServiceContext for active service '%@'", m_id);
    }

    IService* GetService(IKZString* id) override
    {
        if (!m_locator)
            ThrowNotFound(id);
        return m_locator->GetService(id);
    }

    IKZString* Id() const { return m_id; }
    IService* OwnService() const { return m_service; }

    // Each runs in a pool of its own, so that no temporary object is left holding the context.
    void Activate()
    {
        AutoReleasePoolScope pool;
        m_service->Activate(this);
        m_active = true;
    }

    void Deactivate()
    {
        AutoReleasePoolScope pool;
        m_active = false;
        m_service->Deactivate(this);
    }

    // From here on, whoever still holds the context finds nothing, and keeps nothing alive through it.
    void Detach()
    {
        m_locator = nullptr;
        m_service.Reset();
    }

private:
    IServiceLocator* m_locator;
    KZRef<IKZString> m_id;
    KZRef<IService> m_service;
    bool m_active = false;
};

class ServiceLocator final : public IServiceLocator {
public:
    ~ServiceLocator() override { DisposeAll(); }

    IService* GetService(IKZString* id) override
    {
        const auto found = m_contexts.find(KZNullPtr::CheckNotNull(id));
        if (found == m_contexts.end())
            ThrowNotFound(id);
        return found->second->OwnService();
    }

    void RegisterService(IKZString* id, IService* service) override
    {
        if (!service)
            return LogWarn("Skipped service registration of '%@' due to NULL service", id);
        if (m_contexts.contains(KZNullPtr::CheckNotNull(id)))
            DuplicateServiceException::Throw("Service already registered: %@", id);
        AddService(MakeRef<ServiceContext>(this, id, service));
    }

    void DisposeAll() override
    {
        // No service is released before all are inactive.
        std::vector<KZRef<IService>> services;
        for (auto order = std::exchange(m_order, {}); !order.empty(); order.pop_back()) {
            ServiceContext* context = order.back();
            services.emplace_back(context->OwnService());
            RemoveService(context);
            if (context->RetainCount() != 1)
                LogQuietly(IKZLog::kError, "Invalid IServiceContext::RetainCount() for '%@'", context->Id());
        }
    }

private:
    struct IdHash {
        size_t operator()(const IKZString* id) const { return id->Hash(); }
    };
    struct IdEquals {
        bool operator()(const IKZString* a, const IKZString* b) const { return AreEqual(a, b); }
    };

    void AddService(const KZRef<ServiceContext>& context)
    {
        try {
            context->Activate();
        } catch (...) {
            context->Detach();
            throw;
        }
        m_order.push_back(context);
        m_contexts.emplace(context->Id(), context);
    }

    // One service that fails to stop must not keep the others running.
    void RemoveService(ServiceContext* context)
    {
        m_contexts.erase(context->Id());
        try {
            context->Deactivate();
        } catch (const IKZException& exception) {
            Quietly([&] { exception.Log(IKZLog::kError); });
        } catch (...) {
            LogQuietly(IKZLog::kError, "Unexpected exception while deactivating '%@'", context->Id());
        }
        context->Detach();
    }

    std::unordered_map<const IKZString*, ServiceContext*, IdHash, IdEquals> m_contexts;
    std::vector<KZRef<ServiceContext>> m_order;
};

} // namespace

KZRef<IServiceLocator> IServiceLocator::Create()
{
    return MakeRef<ServiceLocator>();
}

} // namespace vora::services::core
