/*
 * Delivers named notifications synchronously, on the thread that posts them. The observer list is
 * copied on write: Change swaps in a new list under the mutex, while Post walks a snapshot without
 * holding it, so handlers may add or remove observers or post again.
 */
#include "platform/NotificationCenter.h"

#include <atomic>
#include <utility>

namespace platform {

struct NotificationCenter::Observer {
    std::string name;
    // Null accepts a notification from any object; otherwise the posted pointer must be equal.
    const void* object;
    Handler handler;
    std::atomic<bool> removed = false;
};

void NotificationCenter::Remove::operator()(Observer* observer) const
{
    // Set before the list changes, because a Post under way still walks an older list and skips
    // observers by this flag.
    observer->removed = true;
    Default().Change([observer](Observers& observers) {
        std::erase_if(observers, [observer](const auto& each) { return each.get() == observer; });
    });
}

// Never destroyed, because observations may end while the process exits.
NotificationCenter& NotificationCenter::Default()
{
    static NotificationCenter& s_center = *new NotificationCenter;
    return s_center;
}

NotificationCenter::Observation NotificationCenter::AddObserver(std::string name, const void* object, Handler handler)
{
    const auto observer = std::make_shared<Observer>(std::move(name), object, std::move(handler));
    Change([&](Observers& observers) { observers.push_back(observer); });
    return Observation(observer.get());
}

void NotificationCenter::Post(std::string_view name, void* object)
{
    // The snapshot keeps its observers alive throughout the loop. One added meanwhile is first
    // called by a later Post.
    const auto observers = Snapshot();
    for (const auto& observer : *observers) {
        if (observer->name == name && (!observer->object || observer->object == object) && !observer->removed)
            observer->handler(object);
    }
}

std::shared_ptr<const NotificationCenter::Observers> NotificationCenter::Snapshot()
{
    const std::lock_guard lock(m_mutex);
    return m_observers;
}

void NotificationCenter::Change(const std::function<void(Observers&)>& change)
{
    // Outlives the lock: a handler that goes with it may own observations of its own.
    std::shared_ptr<const Observers> previous;
    const std::lock_guard lock(m_mutex);
    // Published lists are never modified, as snapshots may share them.
    auto changed = std::make_shared<Observers>(*m_observers);
    change(*changed);
    previous = std::exchange(m_observers, std::move(changed));
}

} // namespace platform
