#pragma once

#include "Backlog.h"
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
    // Called on the thread of the bus, with the backlog in which the receiver's record of the message counts while it
    // is kept.
    using Receiver = std::function<void(Message, std::shared_ptr<Backlog>)>;

    // The longest that the end waits for receivers to take what is still waiting for them.
    static constexpr std::chrono::seconds kHandOverTime{3};
    // The most connections to receivers at a time, one of them kept for this process, which never waits behind the
    // others. The others wait for a connection to end.
    static constexpr size_t kMostConnectionsOut = 128;
    static constexpr size_t kMostConnectionsToOthers = kMostConnectionsOut - 1;
    // How long a connection is held, while others wait for one, before it ends after the message under way.
    static constexpr std::chrono::seconds kTurn{1};
    // The most bytes that a sender keeps for all its receivers together. Past it, the receiver for whom the most waits
    // is let go once it has taken nothing for a while; until then, and for this process's own copies, the event is
    // refused.
    static constexpr size_t kMostKept = 4 * kLargestMessage;
    // The most connections from senders. Past it, the process that holds the most loses the one that it was heard from
    // least recently, so that a process which connects again and again crowds out only itself. Real hosts are a few,
    // and each connects only while it has something to hand over.
    static constexpr size_t kMostConnectionsIn = 256;
    // The most that unfinished messages may hold, from all senders together. Once they hold half of it, only the
    // oldest unfinished one is read on, and the other senders wait with what they have still to send.
    static constexpr size_t kMostUnfinished = 4 * kLargestMessage;
    // How long the sender of that oldest unfinished message has to finish it, once the others wait for it, before it is
    // dropped so that they may go on. A sender that stalls and one that sends a trickle alike finish nothing.
    static constexpr std::chrono::seconds kMostTurn{5};
    // How long a receiver that takes nothing is passed over.
    static constexpr std::chrono::seconds kPassOverTime{30};
    // How often, at most, receivers whose queues of connections were full are tried again, all of them together. Those
    // tried least recently come first, so that a folder full of receivers that never take a connection costs little
    // and holds back none of them for long.
    static constexpr int kMostRetriesPerSecond = 1000;

    EventBus();
    // First hands over what is still waiting, to the processes that are taking it, and drops what they have not taken
    // in the time allowed.
    ~EventBus();

    void Subscribe(Receiver receiver);
    void Broadcast(const Message& message);

private:
    using Clock = std::chrono::steady_clock;

    struct Inbox {
        Descriptor socket;
        pid_t sender = 0;
        Decoder decoder;
        // When it was accepted or last sent something.
        Clock::time_point heardAt = Clock::now();
        // When the others began to wait for its unfinished message.
        Clock::time_point turnFrom;
    };
    using Inboxes = std::list<Inbox>;
    // What poll answers for, in the order of its list.
    struct Watched {
        std::vector<pollfd> sockets;
        std::vector<Inboxes::iterator> inboxes;
        std::vector<std::map<std::string, Outbox>::iterator> outboxes;
    };

    void Run();
    bool IsFinished();
    Watched SocketsToWatch();
    int Timeout();
    void Accept();
    void DropFromTheLargestHolder();
    bool IsFullOfUnfinished() const;
    std::vector<Inboxes::iterator> ToRead();
    void ReceiveAll(const Watched& watched);
    bool Receive(Inbox& inbox);
    void DropTheStalled();
    void DropSender(Inboxes::iterator inbox);
    using Outboxes = std::map<std::string, Outbox>;
    bool IsSelf(const Outboxes::value_type& outbox) const { return outbox.first == m_rendezvous.Name(); }
    void MakeRoom(size_t size);
    void FlushOutboxes(const Watched& watched);
    void EndTurns();
    void ConnectWaiting();
    bool MayRetry();
    bool LetGoOfOne();
    Outboxes::iterator Drop(Outboxes::iterator outbox, const char* why);
    static void Warn(const Outboxes::value_type& outbox, const char* why);
    void Wake();

    Rendezvous m_rendezvous;
    Descriptor m_wakeUp;
    const std::shared_ptr<Backlog> m_backlog = std::make_shared<Backlog>();

    std::mutex m_mutex;
    std::vector<Receiver> m_receivers;
    Kept m_kept;
    std::map<std::string, Outbox> m_outboxes;
    std::map<std::string, Clock::time_point> m_passedOver;
    std::optional<Clock::time_point> m_stopAt;
    // The tries that refused receivers may still have, and when that was counted.
    double m_retries = 0;
    Clock::time_point m_retriesCountedAt = Clock::now();

    // Only the thread uses these, the inboxes in the order they were accepted.
    Inboxes m_inboxes;
    // The sender whose unfinished message the others wait for, if any.
    const Inbox* m_turn = nullptr;
    bool m_cannotAccept = false;
    bool m_isCrowded = false;

    std::thread m_thread;
};

} // namespace launcher
