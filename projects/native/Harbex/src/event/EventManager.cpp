#include "event/IEventManager.h"

#include "IAsyncEventManager.h"
#include "services/IDYServiceManager.h"

#include <deque>
#include <map>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace vora::event {
namespace {

using internal::IAsyncEventManager;
using servicemgr::api::IEventDataListener;
using services::dyi::IDYServiceManager;

constexpr const char* kAllEvents = "keyForAllEvents";

// What the launcher is given to call. It lasts as long as the library, whereas event managers come and go.
class GlobalEventListener final : public IEventDataListener {
public:
    // Once this returns, no thread is inside the previous target.
    void ForwardTo(IEventDataListener* target)
    {
        const std::lock_guard lock(m_mutex);
        m_target = target;
    }

    void OnEvent(EventData event) override
    {
        const std::lock_guard lock(m_mutex);
        if (m_target)
            m_target->OnEvent(std::move(event));
    }

private:
    std::mutex m_mutex;
    IEventDataListener* m_target = nullptr;
};

constinit GlobalEventListener s_globalEventListener;

// Loading the launcher may be slow, so set-up leaves it to a thread.
class Registration final : public IKZRunnable {
public:
    explicit Registration(IDYServiceManager* serviceManager) : m_serviceManager(serviceManager) {}

    void Run() override { m_serviceManager->RegisterForEvents(&s_globalEventListener); }

private:
    KZRef<IDYServiceManager> m_serviceManager;
};

struct EventListener {
    HarbexEventListenerFn callback;
    void* context;
    ListenerOwner owner;
    // For the deliveries that are under way and still hold this listener.
    bool silenced = false;
};

class EventManager final : public IEventManager, public IEventDataListener {
public:
    ~EventManager() override { Stop(); }

    void Activate(IServiceContext* context) override
    {
        m_asyncEventManager = context->GetService<IAsyncEventManager>();
        m_serviceManager = context->GetService<IDYServiceManager>();
        s_globalEventListener.ForwardTo(this);
        m_registrationThread = IKZThread::Create(MakeRef<Registration>(m_serviceManager));
    }

    void Deactivate(IServiceContext*) override { Stop(); }

    void AddEventListenerForAllEvents(HarbexEventListenerFn callback, void* context) override
    {
        AddEventListener(kAllEvents, callback, context, ListenerOwner::Library);
    }

    void AddEventListener(const char* type, HarbexEventListenerFn callback, void* context, ListenerOwner owner) override
    {
        CheckListener(type, callback);
        m_listeners[type].push_back(std::make_shared<EventListener>(callback, context, owner));
    }

    void RemoveEventListenerForAllEvents(HarbexEventListenerFn callback, void* context) override
    {
        RemoveEventListener(kAllEvents, callback, context);
    }

    void RemoveEventListener(const char* type, HarbexEventListenerFn callback, void* context) override
    {
        CheckListener(type, callback);
        std::erase_if(m_listeners[type], [&](const auto& listener) {
            if (listener->callback != callback || listener->context != context)
                return false;
            listener->silenced = listener->owner == ListenerOwner::Library;
            return true;
        });
        if (m_listeners[type].empty())
            m_listeners.erase(type);
    }

    void DispatchEvent(const Event* event) override
    {
        if (!event || !event->type)
            throw std::invalid_argument("event or event->type was NULL");
        if (!IsActive())
            return;
        if (event->scope == GLOBAL) {
            // This application gets its own copy only once it is registered.
            m_registrationThread->Join();
            m_serviceManager->DispatchEvent(event);
        } else {
            EventData eventData;
            EventDataFromEvent(event, eventData);
            Post(std::move(eventData));
        }
    }

    void OnEvent(EventData event) override { Post(std::move(event)); }

private:
    using Listeners = std::vector<std::shared_ptr<EventListener>>;

    struct Delivery {
        EventData event;
        // Those that there are when the event's turn comes.
        Listeners listeners;
        size_t next = 0;
    };

    class DispatchEventTask final : public internal::ITask {
    public:
        DispatchEventTask(EventManager* manager, EventData event) : m_manager(manager), m_event(std::move(event)) {}

        void Execute() override { m_manager->Deliver(std::move(m_event)); }

    private:
        KZRef<EventManager> m_manager;
        EventData m_event;
    };

    static void CheckListener(const char* type, HarbexEventListenerFn callback)
    {
        if (!type || !callback)
            throw std::invalid_argument("type or event was NULL");
    }

    bool IsActive() const { return m_serviceManager; }

    void Post(EventData event) { m_asyncEventManager->PostMessage(MakeRef<DispatchEventTask>(this, std::move(event))); }

    Listeners Snapshot(std::string_view type) const
    {
        Listeners snapshot;
        for (const std::string_view key : {std::string_view(kAllEvents), type}) {
            if (const auto found = m_listeners.find(key); found != m_listeners.end())
                snapshot.insert(snapshot.end(), found->second.begin(), found->second.end());
        }
        return snapshot;
    }

    // A listener may run a nested loop. The events that arrive there wait until all others have heard the earlier one.
    void Deliver(EventData event)
    {
        m_deliveries.push_back(std::make_shared<Delivery>(std::move(event)));
        while (IsActive() && !m_deliveries.empty()) {
            const std::shared_ptr<Delivery> delivery = m_deliveries.front();
            if (delivery->next == 0)
                delivery->listeners = Snapshot(delivery->event.type);
            if (delivery->next < delivery->listeners.size())
                CallNextListener(*delivery);
            else
                m_deliveries.pop_front();
        }
    }

    // A listener may add and remove listeners, and may even terminate the library.
    static void CallNextListener(Delivery& delivery)
    {
        const EventListener& listener = *delivery.listeners[delivery.next++];
        Event event;
        EventFromEventData(&delivery.event, event);
        try {
            if (!listener.silenced)
                listener.callback(&event, listener.context);
        } catch (...) {
            LogError("Received Exception in DispatchGlobalEventTask");
            delivery.next = delivery.listeners.size();
        }
    }

    void Stop()
    {
        if (!IsActive())
            return;
        if (m_registrationThread)
            m_registrationThread->Join();
        s_globalEventListener.ForwardTo(nullptr);
        m_listeners.clear();
        m_asyncEventManager.Reset();
        m_serviceManager.Reset();
        m_registrationThread.Reset();
    }

    KZRef<IAsyncEventManager> m_asyncEventManager;
    KZRef<IDYServiceManager> m_serviceManager;
    std::map<std::string, Listeners, std::less<>> m_listeners;
    std::deque<std::shared_ptr<Delivery>> m_deliveries;
    KZRef<IKZThread> m_registrationThread;
};

} // namespace

KZRef<IEventManager> IEventManager::Create()
{
    return MakeRef<EventManager>();
}

} // namespace vora::event
