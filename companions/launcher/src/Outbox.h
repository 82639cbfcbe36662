#pragma once

#include "Message.h"
#include "platform/Descriptor.h"

#include <chrono>
#include <deque>
#include <memory>
#include <string>

namespace launcher {

using platform::Descriptor;

// What waits for one receiver, and the connection to it while something does. It never waits.
class Outbox {
public:
    // The most bytes that are kept for a receiver. It misses the messages that would exceed this.
    static constexpr size_t kCapacity = 64 << 20;
    static_assert(kCapacity >= kLargestMessage, "Any message fits in");

    bool IsConnected() const { return bool(m_socket); }
    void Connect(Descriptor socket);
    void Disconnect() { m_socket = Descriptor(); }

    int Socket() const { return m_socket.Get(); }
    bool IsEmpty() const { return m_waiting.empty(); }
    // Whether messages are waiting and the receiver is still taking them.
    bool IsDraining() const;
    // Whether the receiver has been given everything, and has been sent nothing since for a while.
    bool IsIdle() const;

    // Messages wait while there is no connection.
    void Send(std::shared_ptr<const std::string> bytes);
    void Flush();

private:
    using Clock = std::chrono::steady_clock;

    Descriptor m_socket;
    std::deque<std::shared_ptr<const std::string>> m_waiting;
    size_t m_size = 0;
    size_t m_sentOfFirst = 0;
    // A new one counts as draining for a while, so that the end waits for it to be connected.
    Clock::time_point m_lastProgress = Clock::now();
};

} // namespace launcher
