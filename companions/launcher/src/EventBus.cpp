#include "EventBus.h"

#include "Check.h"

#include <algorithm>
#include <cstring>
#include <sys/eventfd.h>
#include <sys/socket.h>

namespace launcher {
namespace {

std::string Sender(const std::string& name)
{
    return "the process " + name;
}

} // namespace

EventBus::Feed::Feed(std::string sender, Descriptor connection, std::unique_ptr<ring::Mapping> ring, uint64_t since)
    : name(std::move(sender)),
      socket(std::move(connection)),
      mapping(std::move(ring)),
      reader(*mapping, since),
      told(~uint64_t(0))
{
}

EventBus::EventBus()
    : m_wakeUp(Check(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC), "eventfd")), m_thread(&EventBus::Run, this)
{
}

EventBus::~EventBus()
{
    m_isStopping = true;
    Wake();
    m_thread.join();
}

void EventBus::Subscribe(Receiver receiver, Warner warner)
{
    const std::lock_guard lock(m_mutex);
    m_receivers.push_back(std::move(receiver));
    m_warners.push_back(std::move(warner));
    if (m_isListening)
        return;
    // What this process sent before is not its to hear.
    m_since = ring::Now();
    m_ownPassed = m_ring.View().Head();
    m_own.emplace(m_ring.View(), m_since, m_ownPassed);
    m_isListening = true;
    Wake();
}

void EventBus::Broadcast(const Message& message)
{
    size_t size = 0;
    for (const std::string& field : message)
        size += field.size() + 1;
    if (size > kLargestMessage)
        throw std::length_error("The event is too large");
    {
        const std::lock_guard lock(m_mutex);
        std::optional<uint64_t> keepFrom;
        if (m_isListening)
            keepFrom = m_ownPassed.load();
        if (!m_ring.Append(message, keepFrom))
            throw std::runtime_error("This host has not yet heard as many of its own events as the bus holds, so this "
                                     "one was sent to nobody");
    }
    // The thread is woken only when it sleeps, which spares a flood of small events a switch of threads each.
    if (m_isAsleep.exchange(false))
        Wake();
}

void EventBus::Run()
{
    bool isListening = false;
    while (!m_isStopping) {
        if (!isListening && m_isListening) {
            isListening = true;
            m_watch = m_rendezvous.Watch();
            m_listedAt = Clock::now();
            for (const std::string& name : m_rendezvous.Members())
                Consider(name);
        }
        const Watched watched = SocketsToWatch();
        m_isAsleep = true;
        // Either a sender that appends next finds it asleep, or what it appended is seen here.
        std::atomic_thread_fence(std::memory_order_seq_cst);
        const int timeout = HasWork() ? 0 : Timeout();
        poll(const_cast<pollfd*>(watched.sockets.data()), watched.sockets.size(), timeout);
        m_isAsleep = false;
        eventfd_t count;
        eventfd_read(m_wakeUp.Get(), &count);
        m_backlog->Acknowledge();

        ServeReaders(watched);
        if (isListening) {
            Discover();
            FinishHandOvers(watched);
            TryCandidates();
            ReadFeeds(watched);
        }
    }
}

EventBus::Watched EventBus::SocketsToWatch()
{
    Watched watched{{{m_wakeUp.Get(), POLLIN}, {m_backlog->WakeUp(), POLLIN}, {m_rendezvous.Listener(), POLLIN}}};
    if (m_watch >= 0)
        watched.sockets.push_back({m_watch, POLLIN});
    watched.readersFrom = watched.sockets.size();
    for (const Reader& reader : m_readers)
        watched.sockets.push_back({reader.socket.Get(), short(reader.isWoken ? POLLIN : 0)});
    watched.feedsFrom = watched.sockets.size();
    for (const Feed& feed : m_feeds)
        watched.sockets.push_back({feed.socket.Get(), POLLIN});
    watched.handOversFrom = watched.sockets.size();
    for (const HandOver& handOver : m_handOvers)
        watched.sockets.push_back({handOver.socket.Get(), POLLIN});
    return watched;
}

// Whether something can be done at once: events to read while the host takes them, or readers to wake.
bool EventBus::HasWork()
{
    const uint64_t head = m_ring.View().Head();
    if (std::ranges::any_of(m_readers, [&](const Reader& reader) { return !reader.isWoken && head > reader.passed; }))
        return true;
    if (m_backlog->IsFull())
        return false;
    return (m_isListening && m_own->IsBehind()) ||
           std::ranges::any_of(m_feeds, [](const Feed& feed) { return feed.reader.IsBehind(); });
}

// No socket tells when a hand-over has run out of time, when a process is to be tried again, or, without a watch,
// when the folder has changed.
int EventBus::Timeout()
{
    Clock::time_point next = Clock::time_point::max();
    for (const HandOver& handOver : m_handOvers)
        next = std::min(next, handOver.until);
    if (HasRoom())
        next = std::min(next, m_nextDue);
    if (m_watch < 0)
        next = std::min(next, m_listedAt + std::chrono::seconds(1));
    if (next == Clock::time_point::max())
        return -1;
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now());
    return int(std::clamp<std::chrono::milliseconds::rep>(wait.count(), 0, 60'000));
}

void EventBus::ServeReaders(const Watched& watched)
{
    const pollfd* answer = watched.sockets.data() + watched.readersFrom;
    for (auto reader = m_readers.begin(); reader != m_readers.end(); ++answer) {
        if (answer->revents & (POLLIN | POLLHUP | POLLERR))
            Hear(*reader);
        reader = reader->socket ? std::next(reader) : m_readers.erase(reader);
    }
    if (watched.sockets[2].revents & POLLIN)
        Accept();

    // Each is woken once, and again only after it has answered, so that one which reads nothing costs one byte.
    const uint64_t head = m_ring.View().Head();
    for (auto reader = m_readers.begin(); reader != m_readers.end();) {
        if (!reader->isWoken && head > reader->passed) {
            const char byte = 0;
            reader->isWoken = send(reader->socket.Get(), &byte, 1, MSG_DONTWAIT | MSG_NOSIGNAL) == 1 || errno == EAGAIN;
            if (!reader->isWoken) {
                reader = m_readers.erase(reader);
                continue;
            }
        }
        ++reader;
    }
    ReleasePassed();
}

// Some at a time, so that a flood of connections leaves the rest of the work its turn. Each process has one
// connection, its first, so that one which connects again and again crowds out nobody.
void EventBus::Accept()
{
    constexpr int kAtOnce = 64;
    for (int socket, accepted = 0; accepted < kAtOnce && (socket = accept4(m_rendezvous.Listener(), nullptr, nullptr,
                                                                           SOCK_NONBLOCK | SOCK_CLOEXEC)) >= 0;
         ++accepted) {
        Reader reader{Descriptor(socket)};
        ucred peer{};
        socklen_t size = sizeof peer;
        getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size);
        reader.process = peer.pid;
        reader.passed = m_ring.View().Tail();

        const ring::Hello hello{ring::kMagic, ring::kVersion};
        iovec bytes{const_cast<ring::Hello*>(&hello), sizeof hello};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
        msghdr message{.msg_iov = &bytes, .msg_iovlen = 1, .msg_control = control, .msg_controllen = sizeof control};
        cmsghdr* rights = CMSG_FIRSTHDR(&message);
        rights->cmsg_level = SOL_SOCKET;
        rights->cmsg_type = SCM_RIGHTS;
        rights->cmsg_len = CMSG_LEN(sizeof(int));
        const int ring = m_ring.ReadOnly();
        std::memcpy(CMSG_DATA(rights), &ring, sizeof ring);
        if (sendmsg(socket, &message, MSG_DONTWAIT | MSG_NOSIGNAL) != sizeof hello)
            continue;

        if (std::ranges::any_of(m_readers, [&](const Reader& each) { return each.process == reader.process; }))
            continue;
        if (m_readers.size() >= kMostReaders) {
            if (!std::exchange(m_hasWarnedOfReaders, true))
                Warn("More than " + std::to_string(kMostReaders) +
                     " processes read this host's events at once: those that come later are turned away");
            continue;
        }
        m_readers.push_back(std::move(reader));
    }
}

// What it answers is how far it has read, eight bytes at a time; anything else it sends counts for nothing.
void EventBus::Hear(Reader& reader)
{
    char bytes[64];
    const ssize_t count = recv(reader.socket.Get(), bytes, sizeof bytes, MSG_DONTWAIT);
    if (count == 0 || (count < 0 && errno != EAGAIN)) {
        reader.socket = Descriptor();
        return;
    }
    bool hasAnswered = false;
    for (ssize_t index = 0; index < count; ++index) {
        reader.answer[reader.answered++] = bytes[index];
        if (reader.answered == reader.answer.size()) {
            uint64_t passed;
            std::memcpy(&passed, reader.answer.data(), sizeof passed);
            reader.passed = passed;
            reader.answered = 0;
            hasAnswered = true;
        }
    }
    if (hasAnswered) {
        const ring::Mapping& view = m_ring.View();
        reader.passed = std::clamp(reader.passed, view.Tail(), view.Head());
        reader.isWoken = false;
    }
}

void EventBus::ReleasePassed()
{
    const std::lock_guard lock(m_mutex);
    uint64_t passed = m_isListening ? m_ownPassed.load() : m_ring.View().Head();
    for (const Reader& reader : m_readers)
        passed = std::min(passed, reader.passed);
    m_ring.Release(passed);
}

void EventBus::Discover()
{
    std::optional<std::vector<std::string>> arrivals;
    if (m_watch >= 0)
        arrivals = m_rendezvous.Arrivals();
    else if (Clock::now() - m_listedAt < std::chrono::seconds(1))
        return;
    if (!arrivals) {
        m_listedAt = Clock::now();
        arrivals = m_rendezvous.Members();
    }
    for (const std::string& name : *arrivals)
        Consider(name);
}

// A name that is known already, as a ring or one being handed over, stays as it is; one that came anew is tried at
// once.
void EventBus::Consider(const std::string& name)
{
    if (name == m_rendezvous.Name() ||
        std::ranges::any_of(m_feeds, [&](const Feed& feed) { return feed.name == name; }) ||
        std::ranges::any_of(m_handOvers, [&](const HandOver& each) { return each.name == name; }))
        return;
    m_candidates[name].dueAt = m_nextDue = Clock::now();
}

bool EventBus::HasRoom() const
{
    return m_handOvers.size() < kMostHandOvers && m_handOvers.size() + m_feeds.size() < kMostRings;
}

// As many as there is room for.
void EventBus::TryCandidates()
{
    const Clock::time_point now = Clock::now();
    if (now < m_nextDue || !HasRoom())
        return;
    std::vector<std::map<std::string, Candidate>::iterator> due;
    m_nextDue = Clock::time_point::max();
    for (auto each = m_candidates.begin(); each != m_candidates.end(); ++each) {
        if (each->second.dueAt <= now)
            due.push_back(each);
        else
            m_nextDue = std::min(m_nextDue, each->second.dueAt);
    }
    // The newest first: a crowd of sockets that others leave in the folder comes before a live host or after it.
    std::ranges::sort(due, std::greater{}, [](const auto& each) { return each->second.dueAt; });
    for (const auto each : due) {
        if (!HasRoom()) {
            m_nextDue = now;
            return;
        }
        std::optional<Descriptor> socket = m_rendezvous.Connect(each->first);
        if (socket) {
            m_handOvers.push_back({each->first, std::move(*socket), now + kHandOverTime});
        } else if (errno == ECONNREFUSED || errno == ENOENT || errno == ENOTSOCK || errno == EINVAL) {
            // Nobody listens there, or it is no socket.
            m_candidates.erase(each);
            continue;
        } else {
            Retry(each->first);
            continue;
        }
        m_candidates.erase(each);
    }
}

void EventBus::Retry(const std::string& name)
{
    Candidate& candidate = m_candidates[name];
    candidate.delay =
        std::min<Clock::duration>(kLatestRetry, std::max<Clock::duration>(kHandOverTime, candidate.delay * 2));
    candidate.dueAt = Clock::now() + candidate.delay;
    m_nextDue = std::min(m_nextDue, candidate.dueAt);
}

void EventBus::FinishHandOvers(const Watched& watched)
{
    const Clock::time_point now = Clock::now();
    const pollfd* answer = watched.sockets.data() + watched.handOversFrom;
    for (auto handOver = m_handOvers.begin(); handOver != m_handOvers.end(); ++answer) {
        // One that has arrived since the list was made is in none of its answers.
        if (answer < watched.sockets.data() + watched.sockets.size() && answer->fd == handOver->socket.Get() &&
            answer->revents) {
            TakeRing(*handOver);
            handOver = m_handOvers.erase(handOver);
        } else if (now >= handOver->until) {
            Retry(handOver->name);
            handOver = m_handOvers.erase(handOver);
        } else {
            ++handOver;
        }
    }
}

void EventBus::TakeRing(HandOver& handOver)
{
    ring::Hello hello{};
    iovec bytes{&hello, sizeof hello};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr message{.msg_iov = &bytes, .msg_iovlen = 1, .msg_control = control, .msg_controllen = sizeof control};
    const ssize_t count = recvmsg(handOver.socket.Get(), &message, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
    // Each descriptor that came is this process's to close, however many there are; a hello brings exactly one.
    std::vector<Descriptor> received;
    for (cmsghdr* each = CMSG_FIRSTHDR(&message); count >= 0 && each; each = CMSG_NXTHDR(&message, each)) {
        if (each->cmsg_level != SOL_SOCKET || each->cmsg_type != SCM_RIGHTS)
            continue;
        for (size_t at = 0; CMSG_LEN(at + sizeof(int)) <= each->cmsg_len; at += sizeof(int)) {
            int descriptor;
            std::memcpy(&descriptor, CMSG_DATA(each) + at, sizeof descriptor);
            received.emplace_back(descriptor);
        }
    }
    if (count != sizeof hello || hello.magic != ring::kMagic || hello.version != ring::kVersion ||
        received.size() != 1) {
        Retry(handOver.name);
        return;
    }
    // One ring for each process, its first, as a sender keeps one connection for each: a process that binds many
    // sockets costs no more than any other. One that begins anew is taken once its old ring has gone.
    ucred peer{};
    socklen_t size = sizeof peer;
    getsockopt(handOver.socket.Get(), SOL_SOCKET, SO_PEERCRED, &peer, &size);
    if (std::ranges::any_of(m_feeds, [&](const Feed& feed) { return feed.process == peer.pid; })) {
        Retry(handOver.name);
        return;
    }
    try {
        m_feeds.emplace_back(handOver.name, std::move(handOver.socket), ring::Reader::Adopt(received[0].Get()),
                             m_since);
        m_feeds.back().process = peer.pid;
    } catch (const std::exception& error) {
        // Tried again only once the folder shows the name anew.
        Warn("Ignored the events of " + Sender(handOver.name) + ", since " + error.what());
    }
}

void EventBus::ReadFeeds(const Watched& watched)
{
    const pollfd* answer = watched.sockets.data() + watched.feedsFrom;
    for (Feed& feed : m_feeds) {
        if (answer < watched.sockets.data() + watched.handOversFrom && answer->fd == feed.socket.Get() &&
            answer->revents) {
            // The bytes only wake; what matters is in the ring. Once the sender hangs up, its ring is read to the end.
            char bytes[256];
            const ssize_t count = recv(feed.socket.Get(), bytes, sizeof bytes, MSG_DONTWAIT);
            if (count == 0 || (count < 0 && errno != EAGAIN))
                feed.socket = Descriptor();
        }
        ++answer;
    }

    m_snapshot = [this] {
        const std::lock_guard lock(m_mutex);
        return m_receivers;
    }();
    while (!m_backlog->IsFull()) {
        ring::Reader::Step step = m_own->Next();
        if (step.kind != ring::Reader::Step::kEvent)
            break;
        Deliver(std::move(step.message));
        m_ownPassed = m_own->Position();
    }
    std::erase_if(m_feeds, [this](Feed& feed) { return !Read(feed); });
}

bool EventBus::Read(Feed& feed)
{
    size_t read = 0;
    ring::Reader::Step step{ring::Reader::Step::kCaughtUp};
    while (read < kReadInATurn && !m_backlog->IsFull()) {
        step = feed.reader.Next();
        read += step.cost;
        if (step.kind != ring::Reader::Step::kEvent)
            break;
        if (step.missed > 0)
            Warn("Missed " + std::to_string(step.missed) + " events of " + Sender(feed.name) +
                     ", which it overwrote before this host read them",
                 step.missed);
        Deliver(std::move(step.message));
    }
    if (step.kind == ring::Reader::Step::kBroken) {
        Warn("Stopped reading the events of " + Sender(feed.name) + ", since " + step.why);
        return false;
    }
    if (feed.reader.Position() != feed.told && feed.socket) {
        const uint64_t passed = feed.told = feed.reader.Position();
        send(feed.socket.Get(), &passed, sizeof passed, MSG_DONTWAIT | MSG_NOSIGNAL);
    }
    return feed.socket || feed.reader.IsBehind();
}

void EventBus::Deliver(Message message)
{
    // Each receiver keeps a copy of its own, and the last is given the message itself.
    for (auto receiver = m_snapshot.begin(); receiver != m_snapshot.end(); ++receiver)
        (*receiver)(std::next(receiver) == m_snapshot.end() ? std::move(message) : message, m_backlog);
}

void EventBus::Warn(const std::string& warning, uint64_t lost)
{
    std::unique_lock lock(m_mutex);
    const std::vector<Warner> warners = m_warners;
    lock.unlock();
    for (const Warner& warner : warners)
        warner(warning, lost);
}

void EventBus::Wake()
{
    eventfd_write(m_wakeUp.Get(), 1);
}

} // namespace launcher
