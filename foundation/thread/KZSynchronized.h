#pragma once

#include "util/IKZDate.h"

namespace kzfoundation::thread {

// A recursive lock with one condition, which any address can be given for as long as a thread needs it.
class IKZMonitor {
public:
    // Null gives null.
    static IKZMonitor* Enter(const void* object) noexcept;
    static void Exit(IKZMonitor* monitor) noexcept;

protected:
    ~IKZMonitor() = default;
};

// Holds an object's monitor for a scope. With a null object it does nothing.
class KZSynchronized {
public:
    explicit KZSynchronized(const void* object) : m_monitor(IKZMonitor::Enter(object)) {}
    ~KZSynchronized() { IKZMonitor::Exit(m_monitor); }
    KZSynchronized(const KZSynchronized&) = delete;
    KZSynchronized& operator=(const KZSynchronized&) = delete;

    // A wait lets go of the monitor however often it was entered, and may end without a notification.
    // The timed ones answer false when the time ran out.
    void Wait() noexcept;
    bool WaitFor(kz_time_interval_t duration) noexcept;
    bool WaitUntil(kz_absolute_time_t time) noexcept;
    void NotifyAll() noexcept;

private:
    IKZMonitor* m_monitor;
};

} // namespace kzfoundation::thread
