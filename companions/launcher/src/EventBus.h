#pragma once

#include "Backlog.h"
#include "Message.h"
#include "Rendezvous.h"
#include "Ring.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <poll.h>
#include <set>
#include <thread>

namespace launcher {

// Carries messages to every process of this user, this one included, in the order each sent them. A process writes
// what it sends into a ring of its own, and every host that listens maps the rings of the others and reads them at its
// own pace. No receiver can hold a sender back, nor cost it more than one connection: one that falls a ring behind
// loses the oldest events, and is told how many.
class EventBus {
public:
    // Called on the thread of the bus, with the backlog in which the receiver's record of the message counts while it
    // is kept.
    using Receiver = std::function<void(Message, std::shared_ptr<Backlog>)>;
    // Called on the thread of the bus with what the host's log should say of events that it could not be given, and
    // how many were lost.
    using Warner = std::function<void(const std::string& warning, uint64_t lost)>;

    // The most hosts that read this process's ring at once, one connection for each process.
    static constexpr size_t kMostReaders = 1024;
    // The most rings that this host reads at once, and of those the most that are still being handed over.
    static constexpr size_t kMostRings = 512;
    static constexpr size_t kMostHandOvers = 64;
    // How long a process has to hand over its ring once connected to, and the longest that one which did not, or
    // whose queue of connections was full, waits to be tried again, twice as long after each try.
    static constexpr std::chrono::milliseconds kHandOverTime{1000};
    static constexpr std::chrono::seconds kLatestRetry{64};
    // The bytes of records that are copied or passed over in one ring before the others have their turn.
    static constexpr size_t kReadInATurn = 4 << 20;
    // How long a sender has sent nothing before it gives back the pages of its ring that every reader has passed.
    static constexpr std::chrono::seconds kIdleTime{1};

    EventBus();
    // Returns at once: what it wrote can still be read from the rings that others have mapped, and it hands its ring to
    // those that have not yet.
    ~EventBus();

    void Subscribe(Receiver receiver, Warner warner);
    // Throws when the event is too large, or when it would overwrite one that this process has not heard yet.
    void Broadcast(const MessageView& message);

private:
    using Clock = std::chrono::steady_clock;

    // A host that reads this process's ring.
    struct Reader {
        Descriptor socket;
        pid_t process = 0;
        // How far it says that it has read.
        uint64_t passed = 0;
        // Whether it has been woken and not answered yet. Until it answers, nothing more is sent to it or read from it.
        bool isWoken = true;
        std::array<char, 8> answer{};
        size_t answered = 0;
    };
    // A ring that this host reads, or its own.
    struct Feed {
        Feed(std::string sender, Descriptor connection, std::unique_ptr<ring::Mapping> ring, uint64_t since);

        std::string name;
        Descriptor socket;
        std::unique_ptr<ring::Mapping> mapping;
        ring::Reader reader;
        uint64_t told;
        pid_t process = 0;
    };
    struct HandOver {
        std::string name;
        Descriptor socket;
        Clock::time_point until;
        // How long it waited since it was last tried.
        Clock::duration delay;
    };
    struct Candidate {
        Clock::time_point dueAt;
        Clock::duration delay;
    };
    // What poll answers for, in the order of its list.
    struct Watched {
        std::vector<pollfd> sockets;
        size_t readersFrom = 0, feedsFrom = 0, handOversFrom = 0;
    };

    void Run();
    Watched SocketsToWatch();
    int Timeout();
    bool HasWork();

    void ServeReaders(const Watched& watched);
    void Accept();
    void Hear(Reader& reader);
    void TakeOffer(Reader& connection, std::string_view bytes, std::vector<Descriptor>& received);
    void OfferRing();
    void ReleasePassed();

    void Discover();
    void Consider(const std::string& name);
    bool IsKnown(const std::string& name) const;
    bool HasRoom() const;
    void Schedule(const std::string& name, Clock::duration delay, Clock::time_point at);
    void TryCandidates();
    void Retry(const std::string& name, Clock::duration delay);
    void FinishHandOvers(const Watched& watched);
    void TakeRing(HandOver& handOver);

    void ReadFeeds(const Watched& watched);
    // False once the feed is to be let go.
    bool Read(Feed& feed);
    void Deliver(Message message);
    void Warn(const std::string& warning, uint64_t lost = 0);
    void Wake();

    Rendezvous m_rendezvous;
    Descriptor m_wakeUp;
    const std::shared_ptr<Backlog> m_backlog = std::make_shared<Backlog>();

    std::mutex m_mutex;
    ring::Ring m_ring;
    std::vector<Receiver> m_receivers;
    std::chrono::steady_clock::time_point m_appendedAt;
    // Whether all that may be given back has been, since the last event.
    bool m_isReleased = true;
    std::vector<Warner> m_warners;
    // What this process has read of its own ring, once it listens.
    std::atomic<bool> m_isListening = false;
    uint64_t m_since = 0;
    std::optional<ring::Reader> m_own;
    std::atomic<uint64_t> m_ownPassed = 0;
    std::atomic<bool> m_isAsleep = false;
    std::atomic<bool> m_isStopping = false;

    // Only the thread uses these.
    std::list<Reader> m_readers;
    std::list<Feed> m_feeds;
    std::list<HandOver> m_handOvers;
    // Those that are still to be tried, by name, and by when they came or are to be tried again.
    std::map<std::string, Candidate> m_candidates;
    std::set<std::pair<Clock::time_point, std::string>> m_new, m_due;
    std::vector<Receiver> m_snapshot;
    int m_watch = -1;
    Clock::time_point m_listedAt;
    bool m_hasWarnedOfReaders = false;

    std::thread m_thread;
};

} // namespace launcher
