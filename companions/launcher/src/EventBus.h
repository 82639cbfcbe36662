#pragma once

#include "Message.h"
#include "Outbox.h"
#include "Rendezvous.h"

#include <chrono>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <poll.h>
#include <thread>

namespace launcher {

// Carries messages to every process of this user, this one included, in the order they were sent. Each sender
// talks to each receiver directly, so there is nothing in between that could die or stall.
class EventBus {
public:
    // Called on the thread of the bus.
    using Receiver = std::function<void(const Message&)>;

    // The longest that the end waits for receivers to take what is still waiting for them.
    static constexpr std::chrono::seconds kHandOverTime{3};

    EventBus();
    // First hands over what is still waiting, to the processes that are taking it, and drops what they have not taken
    // in the time allowed.
    ~EventBus();

    void Subscribe(Receiver receiver);
    void Broadcast(const Message& message);

private:
    struct Inbox {
        Descriptor socket;
        Decoder decoder;
    };
    using Sockets = std::vector<pollfd>;

    void Run();
    bool IsFinished();
    Sockets SocketsToWatch();
    int Timeout();
    void Accept();
    bool Receive(Inbox& inbox);
    void FlushOutboxes(const Sockets& watched);
    void Wake();

    Rendezvous m_rendezvous;
    Descriptor m_wakeUp;

    std::mutex m_mutex;
    std::vector<Receiver> m_receivers;
    std::map<std::string, Outbox> m_outboxes;
    std::optional<std::chrono::steady_clock::time_point> m_stopAt;

    // Only the thread uses these two.
    std::list<Inbox> m_inboxes;
    bool m_cannotAccept = false;

    std::thread m_thread;
};

} // namespace launcher
