#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Named notices inside this process. Any thread may post; observers are called on that thread, before Post returns.
class NotificationCenter {
    struct Observer;
    struct Remove {
        void operator()(Observer* observer) const;
    };

public:
    // Receives the object that the notification was posted with.
    using Handler = std::function<void(void* object)>;

    // Observing lasts as long as this handle. Once it is reset its handler is called no more, not even by a Post
    // that is under way on the same thread.
    using Observation = std::unique_ptr<Observer, Remove>;

    static NotificationCenter& Default();

    // Observes `name` when it is posted with `object`, or with any object if that is null.
    [[nodiscard]] Observation AddObserver(std::string name, const void* object, Handler handler);

    void Post(std::string_view name, void* object);

private:
    using Observers = std::vector<std::shared_ptr<Observer>>;

    NotificationCenter() = default;

    std::shared_ptr<const Observers> Snapshot();
    void Change(const std::function<void(Observers&)>& change);

    std::mutex m_mutex;
    // Replaced, never changed, so that a Post walks it without the lock.
    std::shared_ptr<const Observers> m_observers = std::make_shared<Observers>();
};

} // namespace platform
