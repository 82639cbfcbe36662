#include "thread/KZSynchronized.h"

#include "base/FatalError.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <forward_list>
#include <mutex>
#include <thread>

namespace kzfoundation::thread {

using base::RunOrDie;

namespace {

class Monitor final : public IKZMonitor {
public:
    void Lock()
    {
        if (m_owner != std::this_thread::get_id()) {
            m_mutex.lock();
            m_owner = std::this_thread::get_id();
        }
        ++m_holdCount;
    }

    void Unlock()
    {
        if (--m_holdCount == 0) {
            m_owner = std::thread::id();
            m_mutex.unlock();
        }
    }

    void Wait()
    {
        const Absence absence(*this);
        m_condition.wait(m_mutex);
    }

    template <class Clock>
    bool WaitUntil(std::chrono::time_point<Clock> time)
    {
        const Absence absence(*this);
        return m_condition.wait_until(m_mutex, time) == std::cv_status::no_timeout;
    }

    void NotifyAll() { m_condition.notify_all(); }

    // These two belong to the MonitorList and are guarded by its lock.
    const void* object = nullptr;
    int users = 0;

private:
    // Sets all of the owner's entries aside while it waits.
    class Absence {
    public:
        explicit Absence(Monitor& monitor) : m_monitor(monitor), m_holdCount(std::exchange(monitor.m_holdCount, 0))
        {
            monitor.m_owner = std::thread::id();
        }
        ~Absence()
        {
            m_monitor.m_owner = std::this_thread::get_id();
            m_monitor.m_holdCount = m_holdCount;
        }

    private:
        Monitor& m_monitor;
        int m_holdCount;
    };

    std::mutex m_mutex;
    std::condition_variable_any m_condition;
    std::atomic<std::thread::id> m_owner;
    int m_holdCount = 0;
};

// One monitor for every address that a thread is synchronised on right now.
class MonitorList final : public IKZType {
public:
    Monitor& Acquire(const void* object)
    {
        const std::lock_guard lock(m_mutex);
        const auto found = std::ranges::find(m_monitors, object, &Monitor::object);
        Monitor& monitor = found != m_monitors.end() ? *found : m_monitors.emplace_front();
        monitor.object = object;
        ++monitor.users;
        return monitor;
    }

    void Relinquish(Monitor& monitor)
    {
        const std::lock_guard lock(m_mutex);
        if (--monitor.users == 0)
            m_monitors.remove_if([](const Monitor& each) { return each.users == 0; });
    }

private:
    std::mutex m_mutex;
    std::forward_list<Monitor> m_monitors;
};

// Longer times would overflow a clock's count of nanoseconds.
std::chrono::nanoseconds ToDuration(double seconds)
{
    constexpr double kLongest = 4e9;
    const std::chrono::duration<double> bounded(seconds > 0 ? std::min(seconds, kLongest) : 0);
    return std::chrono::ceil<std::chrono::nanoseconds>(bounded);
}

} // namespace

IKZMonitor* IKZMonitor::Enter(const void* object) noexcept
{
    if (!object)
        return nullptr;
    return RunOrDie(__PRETTY_FUNCTION__, [object] {
        Monitor& monitor = SharedInstance<MonitorList>()->Acquire(object);
        monitor.Lock();
        return &monitor;
    });
}

void IKZMonitor::Exit(IKZMonitor* monitor) noexcept
{
    if (auto* entered = static_cast<Monitor*>(monitor)) {
        entered->Unlock();
        SharedInstance<MonitorList>()->Relinquish(*entered);
    }
}

void KZSynchronized::Wait() noexcept
{
    if (m_monitor)
        static_cast<Monitor*>(m_monitor)->Wait();
}

bool KZSynchronized::WaitFor(kz_time_interval_t duration) noexcept
{
    return m_monitor &&
           static_cast<Monitor*>(m_monitor)->WaitUntil(std::chrono::steady_clock::now() + ToDuration(duration));
}

bool KZSynchronized::WaitUntil(kz_absolute_time_t time) noexcept
{
    return m_monitor &&
           static_cast<Monitor*>(m_monitor)->WaitUntil(std::chrono::system_clock::time_point(ToDuration(time)));
}

void KZSynchronized::NotifyAll() noexcept
{
    if (m_monitor)
        static_cast<Monitor*>(m_monitor)->NotifyAll();
}

} // namespace kzfoundation::thread
