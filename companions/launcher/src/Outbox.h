#pragma once

#include "Message.h"
#include "platform/Descriptor.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>

namespace launcher {

using platform::Descriptor;

// What a sender keeps for all its receivers together. A message that waits for several counts once, until the last
// of them has taken it.
class Kept {
public:
    std::shared_ptr<const std::string> Keep(std::string bytes);
    size_t Total() const { return *m_total; }

private:
    // Shared with the messages, which may outlive this.
    std::shared_ptr<std::atomic<size_t>> m_total = std::make_shared<std::atomic<size_t>>(0);
};

// What waits for one receiver, and the connection to it while something does. It never waits.
class Outbox {
public:
    using Clock = std::chrono::steady_clock;

    // A full queue is mostly one that a flood of connections keeps full, while its owner takes from it as fast as it
    // can. Only a try that comes just after it has taken one gets in, so for a while tries come often; after that, as
    // the owner may take nothing at all, once a second. What they cost in all is bounded by the bus.
    static constexpr std::chrono::milliseconds kRetryAfter{4};
    static constexpr std::chrono::seconds kOftenFor{2};
    static constexpr std::chrono::seconds kLatestRetry{1};

    // Those made at the same moment begin to wait together, and go in the order of their names.
    explicit Outbox(Clock::time_point since) : m_since(since) {}

    bool IsConnected() const { return bool(m_socket); }
    void Connect(Descriptor socket);
    // Only between messages, so that the receiver never sees half of one. What waits is kept for the next connection.
    void Disconnect();
    // Lets go of the connection and of all that waits, also in the middle of a message.
    void Clear();
    // The receiver's queue of connections was full. It is tried again a few milliseconds later for a while, and then
    // once a second, each time when its turn comes among the others that were refused.
    void Refused();
    // When a connection was last refused, if the last try was refused.
    std::optional<Clock::time_point> RefusedAt() const { return m_refusedAt; }
    // Whether something waits for a connection that was refused and is still tried often.
    bool IsTriedOften() const;
    // Whether it is time to try to connect.
    bool IsDue() const;

    int Socket() const { return m_socket.Get(); }
    bool IsEmpty() const { return m_waiting.empty(); }
    // Whether it has something that it may send now.
    bool WantsToSend() const { return !IsEmpty() && !(m_isTurnEnding && IsBetweenMessages()); }
    // Whether messages are waiting and the receiver is still taking them.
    bool IsDraining() const;
    // Whether the receiver has been given everything, and has been sent nothing since for a while.
    bool IsIdle() const;
    // The bytes that wait, those of a message under way included.
    size_t Size() const { return m_size; }
    // Since when it has waited for a connection, or has held the one it has.
    Clock::time_point Since() const { return m_since; }

    // Once its turn ends it starts no further message, so that it soon comes to a point where it can be let go.
    void EndTurn() { m_isTurnEnding = true; }
    bool IsTurnEnding() const { return m_isTurnEnding; }
    bool IsBetweenMessages() const { return m_sentOfFirst == 0; }

    // Messages wait while there is no connection.
    void Send(std::shared_ptr<const std::string> bytes);
    void Flush();

private:
    Descriptor m_socket;
    std::deque<std::shared_ptr<const std::string>> m_waiting;
    size_t m_size = 0;
    size_t m_sentOfFirst = 0;
    // A new one counts as draining for a while, so that the end waits for it to be connected.
    Clock::time_point m_lastProgress = Clock::now();
    Clock::time_point m_since;
    // Since the first of the refusals in a row, and the last of them.
    Clock::time_point m_refusedFrom;
    std::optional<Clock::time_point> m_refusedAt;
    bool m_isTurnEnding = false;
};

} // namespace launcher
