#include "services/IDYServiceManager.h"

#include "IAsyncEventManager.h"
#include "core/HarbexException.h"

#include <stdexcept>

namespace vora::services::dyi {
namespace {

using namespace servicemgr::api;
using internal::IAsyncEventManager;

constexpr const char* kClientId = "com.orvel.vora.harbex";
constexpr double kShutdownWaitSeconds = 5.0;

// Whatever goes wrong on the way to the launcher reaches the caller as one kind of failure.
template <class Call>
auto Guarded(const char* generalMessage, Call call)
{
    try {
        return call();
    } catch (const std::exception& exception) {
        HarbexException::Throw(HarbexErrorCode_unknown, "%s", exception.what());
    } catch (...) {
        HarbexException::Throw(HarbexErrorCode_unknown, "%s", generalMessage);
    }
}

std::string Required(IKZString* text)
{
    return ToUTF8(KZNullPtr::CheckNotNull(text));
}

void ExpectSuccess(const Status& status)
{
    if (status.code == 0)
        return;
    LogWarn("The launcher answered %d: %s", status.code, status.message);
    HarbexException::Throw(HarbexErrorCode_unknown, "%s", status.message);
}

void AssertSet(const void* argument, const char* name)
{
    HarbexException::Assert(argument, HarbexErrorCode_invalidParam, "%s is not set", name);
}

class DYServiceManager final : public IDYServiceManager {
public:
    void Activate(IServiceContext* context) override
    {
        try {
            m_serviceManagerAPI = IServiceManagerAPI::Create(ServiceManagerLauncherVersion::Current);
        } catch (const std::runtime_error& error) {
            core::NoSuchServiceException::Throw("%s", error.what());
        } catch (...) {
            core::NoSuchServiceException::Throw("Unknown error while loading ServiceManager library");
        }
        m_context = context;
    }

    // The launcher is terminated first, which gives it the chance to end the calls that are waited for.
    void Deactivate(IServiceContext*) override
    {
        Terminate();
        m_serviceManagerAPI.reset();
        WaitForPendingCalls();
        m_context.Reset();
    }

    int YDMConnect(IKZString* callerId, IKZMutableString* reference) override
    {
        return Guarded("General exception occurred in IDYServiceManager::YDMConnect", [&] {
            KZNullPtr::ThrowIfNull(reference);
            std::string text;
            const Status status = Link()->YDMConnect(Required(callerId), text);
            reference->Append(IKZString::Create(text));
            return status.code;
        });
    }

    int YDMDisconnect(IKZString* callerId, IKZString* reference) override
    {
        return Guarded("General exception occurred in IDYServiceManager::YDMDisconnect",
                       [&] { return Link()->YDMDisconnect(Required(callerId), Required(reference)).code; });
    }

    int YDMFetchAccessToken(IKZString* callerId, IKZString* reference, IKZString* clientId, IKZString* clientSecret,
                            IKZString* userAccountGuid, IKZString* serviceAccountGuid, IKZString* scope) override
    {
        return Guarded("General exception occured in IDYServiceManager::YDMFetchAccessToken", [&] {
            const Status status = Link()->YDMFetchAccessToken(
                Required(callerId), Required(reference), Required(clientId), Required(clientSecret),
                ToUTF8(userAccountGuid), ToUTF8(serviceAccountGuid), ToUTF8(scope));
            return status.code;
        });
    }

    int YDMFetchAccounts(IKZString* callerId, IKZString* reference, IKZString* clientId,
                         IKZMutableString* accounts) override
    {
        return Guarded("General exception occurred in IDYServiceManager::YDMFetchAccounts", [&] {
            KZNullPtr::ThrowIfNull(accounts);
            std::string text;
            const Status status =
                Link()->YDMFetchAccounts(Required(callerId), Required(reference), Required(clientId), text);
            accounts->Append(IKZString::Create(text));
            return status.code;
        });
    }

    int YDMSetProxyCredentials(IKZString* callerId, IKZString* userName, IKZString* password) override
    {
        return Guarded("General exception occurred in IDYServiceManager::YDMSetProxyCredentials", [&] {
            return Link()->YDMSetProxyCredentials(Required(callerId), Required(userName), Required(password)).code;
        });
    }

    void RegisterForEvents(IEventDataListener* listener) override
    {
        Guarded("General exception occurd in IDYServiceManager::RegisterForEvents",
                [&] { ExpectSuccess(Link()->RegisterForEvents(kClientId, KZNullPtr::CheckNotNull(listener))); });
    }

    void DispatchEvent(const event::Event* event) override
    {
        Guarded("General exception occurred in IDYServiceManager::DispatchEvent", [&] {
            EventData eventData;
            event::EventDataFromEvent(event, eventData);
            ExpectSuccess(Link()->DispatchEvent(kClientId, eventData));
        });
    }

    IKZString* CheckForUpdates(IKZString* appName, IKZString* updateUrl, IKZString* eTag,
                               ICheckForUpdatesListener* listener) override;

    void Terminate() override
    {
        if (m_serviceManagerAPI)
            m_serviceManagerAPI->Terminate();
    }

    void UnregisterAsyncCall(IKZThread* thread) override
    {
        KZSynchronized monitor(m_pendingCalls);
        m_pendingCalls->RemoveObject(thread);
        monitor.NotifyAll();
    }

    void DeleteDYIInstance() override {}
    void Invoke() override { RefuseLegacyCall("Invoke"); }
    void InvokeAsync() override { RefuseLegacyCall("InvokeAsync"); }

    bool IsActive() const { return m_serviceManagerAPI != nullptr; }

    const std::shared_ptr<IServiceManagerAPI>& Link() const
    {
        AssertSet(m_serviceManagerAPI.get(), "serviceManagerAPI");
        return m_serviceManagerAPI;
    }

    IAsyncEventManager* TaskQueue() const { return m_context->GetService<IAsyncEventManager>(); }

private:
    static void RefuseLegacyCall(const char* name)
    {
        HarbexException::Throw(HarbexErrorCode_systemError, "Unsupported legacy call IDYServiceManager::%s", name);
    }

    // The thread starts under the monitor, so it cannot unregister before it is on the list.
    void StartAsyncCall(IKZRunnable* call, IKZString* threadName)
    {
        const KZSynchronized monitor(m_pendingCalls);
        m_pendingCalls->Add(IKZThread::Create(call, threadName));
    }

    void WaitForPendingCalls()
    {
        KZSynchronized monitor(m_pendingCalls);
        if (m_pendingCalls->IsEmpty())
            return;
        const double deadline = CurrentTime() + kShutdownWaitSeconds;
        while (!m_pendingCalls->IsEmpty() && CurrentTime() < deadline)
            monitor.WaitUntil(deadline);
        if (m_pendingCalls->IsEmpty())
            LogDebug("DYServiceManager::WaitForPendingCalls(), All services successfully shutdown");
        else
            LogError("DYServiceManager::WaitForPendingCalls(), Timeout occured during wait for service shutdown");
    }

    // Shared with the workers, which may outlast the wait at shutdown.
    std::shared_ptr<IServiceManagerAPI> m_serviceManagerAPI;
    KZRef<IServiceContext> m_context;
    KZRef<IKZMutableList> m_pendingCalls = IKZMutableList::CreateRef();
};

// A call into the launcher that runs on a thread of its own.
class AsyncCall : public IKZRunnable {
public:
    IKZString* GetAsyncToken() const { return m_asyncToken; }

    void Run() override
    {
        try {
            m_eventManager->PostMessage(DoCall(*m_serviceManagerAPI));
        } catch (const std::exception&) {
            Fail("Std exception occurred in IDYServiceManager::IAsyncCall");
        } catch (...) {
            Fail("General exception occurred in IDYServiceManager::IAsyncCall");
        }
        Finish();
    }

protected:
    AsyncCall(DYServiceManager* serviceManager, IKZString* serviceId)
        : m_serviceManager(serviceManager),
          m_serviceId(serviceId),
          m_serviceManagerAPI(serviceManager->Link()),
          m_eventManager(serviceManager->TaskQueue())
    {
        AssertSet(serviceId, "serviceID");
    }

    // Answers the task that reports the result on the main thread.
    virtual KZRef<internal::ITask> DoCall(IServiceManagerAPI& link) = 0;

    const KZRef<DYServiceManager> m_serviceManager;
    const KZRef<IKZString> m_serviceId;

private:
    // The link goes first, so that whoever waits for this call also waits for the launcher to be closed.
    void Finish()
    {
        m_serviceManagerAPI.reset();
        m_serviceManager->UnregisterAsyncCall(IKZThread::Current());
    }

    [[noreturn]] void Fail(const char* message)
    {
        Finish();
        HarbexException::Throw(HarbexErrorCode_unknown, "%s", message);
    }

    static inline std::atomic<int> s_lastToken = 0;

    std::shared_ptr<IServiceManagerAPI> m_serviceManagerAPI;
    const KZRef<IAsyncEventManager> m_eventManager;
    const KZRef<IKZString> m_asyncToken = IKZString::FormatRef("%d", ++s_lastToken);
};

class AsyncCheckForUpdates final : public AsyncCall {
public:
    AsyncCheckForUpdates(DYServiceManager* serviceManager, IKZString* appName, IKZString* updateUrl, IKZString* eTag,
                         ICheckForUpdatesListener* listener)
        : AsyncCall(serviceManager, appName), m_updateUrl(ToUTF8(updateUrl)), m_eTag(ToUTF8(eTag)), m_listener(listener)
    {
        AssertSet(updateUrl, "updateUrl");
        AssertSet(listener, "listener");
    }

private:
    class CheckForUpdatesTask final : public internal::ITask {
    public:
        CheckForUpdatesTask(AsyncCheckForUpdates* call, UpdateExtensionsData result)
            : m_call(call), m_result(std::move(result))
        {
        }

        void Execute() override
        {
            if (m_call->m_serviceManager->IsActive())
                m_call->m_listener->OnCheckForUpdates(m_call->m_serviceId, m_call->GetAsyncToken(), m_result);
        }

    private:
        KZRef<AsyncCheckForUpdates> m_call;
        UpdateExtensionsData m_result;
    };

    KZRef<internal::ITask> DoCall(IServiceManagerAPI& link) override
    {
        return MakeRef<CheckForUpdatesTask>(this, link.CheckForUpdates(ToUTF8(m_serviceId), m_updateUrl, m_eTag));
    }

    const std::string m_updateUrl;
    const std::string m_eTag;
    const KZRef<ICheckForUpdatesListener> m_listener;
};

IKZString* DYServiceManager::CheckForUpdates(IKZString* appName, IKZString* updateUrl, IKZString* eTag,
                                             ICheckForUpdatesListener* listener)
{
    return Guarded("General exception occurd in IDYServiceManager::CheckForUpdates", [&] {
        const auto call = MakeRef<AsyncCheckForUpdates>(this, appName, updateUrl, eTag, listener);
        StartAsyncCall(call, IKZString::Format("DYI-CheckForUpdates-%d", IKZEnvironment::Get()->GetPid()));
        return KZRef(call->GetAsyncToken()).AutoRelease();
    });
}

} // namespace

KZRef<IDYServiceManager> IDYServiceManager::Create()
{
    return MakeRef<DYServiceManager>();
}

} // namespace vora::services::dyi
