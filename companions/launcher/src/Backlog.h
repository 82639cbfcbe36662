#pragma once

#include "platform/Descriptor.h"

#include <atomic>
#include <memory>

namespace launcher {

// The memory that the events handed to the receivers hold until they are given back. A host whose main thread is busy
// keeps them waiting, and the bus reads no more while this is full, so that what follows waits in the senders' rings.
class Backlog {
public:
    // The most that the records of the events waiting in the receivers may hold before the bus stops reading. A host
    // keeps a copy of each beside its record, about as large, so it holds twice this.
    static constexpr size_t kMostHeld = 32 << 20;

    // One event's part, until the receiver gives the event back: the memory that the receiver's record of it takes.
    class Share {
    public:
        Share(std::shared_ptr<Backlog> backlog, size_t bytes);
        ~Share();
        Share(Share&& other) noexcept = default;
        Share& operator=(Share&&) = delete;

    private:
        std::shared_ptr<Backlog> m_backlog;
        size_t m_cost;
    };

    Backlog();

    bool IsFull() const { return m_held >= kMostHeld; }
    // Readable once the backlog is no longer full.
    int WakeUp() const { return m_wakeUp.Get(); }
    void Acknowledge() const;

private:
    std::atomic<size_t> m_held = 0;
    platform::Descriptor m_wakeUp;
};

} // namespace launcher
