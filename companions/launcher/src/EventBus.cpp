#include "EventBus.h"

#include "Check.h"

#include <algorithm>
#include <cstring>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unordered_set>

namespace launcher {
namespace {

std::string Sender(const std::string& name)
{
    return "the process " + name;
}

// The bytes, with the ring's descriptor beside them, all at once or not at all.
bool SendWithRing(int socket, const void* bytes, size_t size, int ring)
{
    iovec part{const_cast<void*>(bytes), size};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr message{.msg_iov = &part, .msg_iovlen = 1, .msg_control = control, .msg_controllen = sizeof control};
    cmsghdr* rights = CMSG_FIRSTHDR(&message);
    rights->cmsg_level = SOL_SOCKET;
    rights->cmsg_type = SCM_RIGHTS;
    rights->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(rights), &ring, sizeof ring);
    return sendmsg(socket, &message, MSG_DONTWAIT | MSG_NOSIGNAL) == ssize_t(size);
}

// Answers the count of bytes, or -1, and every descriptor that came with them, which is this process's to close
// however many there are.
ssize_t ReceiveWithDescriptors(int socket, void* bytes, size_t size, std::vector<Descriptor>& received)
{
    iovec part{bytes, size};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr message{.msg_iov = &part, .msg_iovlen = 1, .msg_control = control, .msg_controllen = sizeof control};
    const ssize_t count = recvmsg(socket, &message, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
    for (cmsghdr* each = CMSG_FIRSTHDR(&message); count >= 0 && each; each = CMSG_NXTHDR(&message, each)) {
        if (each->cmsg_level != SOL_SOCKET || each->cmsg_type != SCM_RIGHTS)
            continue;
        for (size_t at = 0; CMSG_LEN(at + sizeof(int)) <= each->cmsg_len; at += sizeof(int)) {
            int descriptor;
            std::memcpy(&descriptor, CMSG_DATA(each) + at, sizeof descriptor);
            received.emplace_back(descriptor);
        }
    }
    return count;
}

// The process at the other end of a connection, or 0.
pid_t PeerOf(int socket)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size);
    return peer.pid;
}

// The process that a member's name begins with.
pid_t ProcessOf(const std::string& name)
{
    return pid_t(std::strtol(name.c_str(), nullptr, 10));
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
    OfferRing();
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

void EventBus::Broadcast(const MessageView& message)
{
    if (EncodedSize(message) > kLargestMessage)
        throw std::length_error("The event is too large");
    {
        const std::lock_guard lock(m_mutex);
        std::optional<uint64_t> keepFrom;
        if (m_isListening)
            keepFrom = m_ownPassed.load();
        if (!m_ring.Append(message, keepFrom))
            throw std::runtime_error("This host has not yet heard as many of its own events as the bus holds, so this "
                                     "one was sent to nobody");
        m_appendedAt = Clock::now();
        m_isReleased = false;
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
        // An exchange on both sides: either a sender that appends next finds it asleep, or what it appended is seen
        // here.
        m_isAsleep.exchange(true);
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
    const Clock::time_point now = Clock::now();
    Clock::time_point next = Clock::time_point::max();
    for (const HandOver& handOver : m_handOvers)
        next = std::min(next, handOver.until);
    if (HasRoom() && !m_new.empty())
        next = now;
    else if (HasRoom() && !m_due.empty())
        next = std::min(next, m_due.begin()->first);
    if (m_watch < 0)
        next = std::min(next, m_listedAt + std::chrono::seconds(1));
    {
        const std::lock_guard lock(m_mutex);
        if (!m_isReleased)
            next = std::min(next, m_appendedAt + kIdleTime);
    }
    if (next == Clock::time_point::max())
        return -1;
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - now);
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
        reader.process = PeerOf(socket);
        reader.passed = m_ring.View().Tail();

        // One that leaves has most often said what it came to say by now.
        const ring::Hello hello{ring::kMagic, ring::kVersion};
        Hear(reader);
        if (!reader.socket || !SendWithRing(socket, &hello, sizeof hello, m_ring.ReadOnly()))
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

// What it answers is how far it has read, eight bytes at a time, the last answer counting. Only so much is read of
// one that says more. One that brings a ring is a sender that leaves, and no reader.
void EventBus::Hear(Reader& reader)
{
    char bytes[4096];
    std::vector<Descriptor> received;
    const ssize_t count = ReceiveWithDescriptors(reader.socket.Get(), bytes, sizeof bytes, received);
    if (!received.empty()) {
        TakeOffer(reader, std::string_view(bytes, size_t(std::max<ssize_t>(count, 0))), received);
        return;
    }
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

// A process that leaves hands its ring to those that have not mapped it, so that they still hear what it sent last.
// It has to be the process that it names. Those that listen take it, unless they read it already, and read it to its
// end. The connection is let go, since it is no reader's.
void EventBus::TakeOffer(Reader& connection, std::string_view bytes, std::vector<Descriptor>& received)
{
    connection.socket = Descriptor();
    ring::Offer offer{};
    if (!m_isListening || bytes.size() != sizeof offer || received.size() != 1)
        return;
    std::memcpy(&offer, bytes.data(), sizeof offer);
    offer.name[sizeof offer.name - 1] = '\0';
    const std::string name = offer.name;
    if (offer.hello.magic != ring::kMagic || offer.hello.version != ring::kVersion ||
        ProcessOf(name) != connection.process ||
        std::ranges::any_of(m_feeds, [&](const Feed& feed) { return feed.process == connection.process; }))
        return;
    // A hand-over that was under way never comes now.
    std::erase_if(m_handOvers, [&](const HandOver& each) { return each.name == name; });
    try {
        m_feeds.emplace_back(name, Descriptor(), ring::Reader::Adopt(received[0].Get()), m_since);
        m_feeds.back().process = connection.process;
    } catch (const std::exception& error) {
        Warn("Ignored the events of " + Sender(name) + ", since " + error.what());
    }
}

// Without waiting for any of them to take it.
void EventBus::OfferRing()
{
    if (m_ring.View().Head() == 0)
        return;
    ring::Offer offer{{ring::kMagic, ring::kVersion}, {}};
    m_rendezvous.Name().copy(offer.name, sizeof offer.name - 1);
    std::unordered_set<pid_t> readers;
    for (const Reader& reader : m_readers)
        readers.insert(reader.process);
    for (const std::string& member : m_rendezvous.Members()) {
        if (member == m_rendezvous.Name() || readers.contains(ProcessOf(member)))
            continue;
        if (const std::optional<Descriptor> socket = m_rendezvous.Connect(member))
            SendWithRing(socket->Get(), &offer, sizeof offer, m_ring.ReadOnly());
    }
}

// Once the sender has sent nothing for a while: a page given back costs a fault when the ring comes round to it again,
// and a host that keeps sending would pay one for each page it writes.
void EventBus::ReleasePassed()
{
    const std::lock_guard lock(m_mutex);
    if (m_isReleased || Clock::now() - m_appendedAt < kIdleTime)
        return;
    uint64_t passed = m_isListening ? m_ownPassed.load() : m_ring.View().Head();
    for (const Reader& reader : m_readers)
        passed = std::min(passed, reader.passed);
    m_ring.Release(passed);
    m_isReleased = passed == m_ring.View().Head();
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
    if (name != m_rendezvous.Name() && !IsKnown(name))
        Schedule(name, {}, Clock::now());
}

bool EventBus::IsKnown(const std::string& name) const
{
    return std::ranges::any_of(m_feeds, [&](const Feed& feed) { return feed.name == name; }) ||
           std::ranges::any_of(m_handOvers, [&](const HandOver& each) { return each.name == name; });
}

void EventBus::Schedule(const std::string& name, Clock::duration delay, Clock::time_point at)
{
    const auto [candidate, isNew] = m_candidates.try_emplace(name);
    if (!isNew)
        (candidate->second.delay == Clock::duration() ? m_new : m_due).erase({candidate->second.dueAt, name});
    candidate->second = {at, delay};
    (delay == Clock::duration() ? m_new : m_due).emplace(at, name);
}

bool EventBus::HasRoom() const
{
    return m_handOvers.size() < kMostHandOvers && m_handOvers.size() + m_feeds.size() < kMostRings;
}

// As many as there is room for. Those never tried come first, the newest of them first: a crowd of sockets that others
// leave in the folder comes before a live host or after it. Then those to be tried again, in the order they fell due.
void EventBus::TryCandidates()
{
    const Clock::time_point now = Clock::now();
    while (HasRoom()) {
        std::string name;
        if (!m_new.empty()) {
            name = m_new.rbegin()->second;
            m_new.erase(std::prev(m_new.end()));
        } else if (!m_due.empty() && m_due.begin()->first <= now) {
            name = m_due.begin()->second;
            m_due.erase(m_due.begin());
        } else {
            return;
        }
        const Candidate candidate = m_candidates.extract(name).mapped();
        if (IsKnown(name))
            continue;
        if (std::optional<Descriptor> socket = m_rendezvous.Connect(name))
            m_handOvers.push_back({name, std::move(*socket), now + kHandOverTime, candidate.delay});
        // Nobody listens there, or it is no socket, and it is forgotten; anything else may pass.
        else if (errno != ECONNREFUSED && errno != ENOENT && errno != ENOTSOCK && errno != EINVAL)
            Retry(name, candidate.delay);
    }
}

// Twice as long as the last time.
void EventBus::Retry(const std::string& name, Clock::duration delay)
{
    delay = std::min<Clock::duration>(kLatestRetry, std::max<Clock::duration>(kHandOverTime, delay * 2));
    Schedule(name, delay, Clock::now() + delay);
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
            Retry(handOver->name, handOver->delay);
            handOver = m_handOvers.erase(handOver);
        } else {
            ++handOver;
        }
    }
}

void EventBus::TakeRing(HandOver& handOver)
{
    ring::Hello hello{};
    std::vector<Descriptor> received;
    const ssize_t count = ReceiveWithDescriptors(handOver.socket.Get(), &hello, sizeof hello, received);
    if (count != sizeof hello || hello.magic != ring::kMagic || hello.version != ring::kVersion ||
        received.size() != 1) {
        Retry(handOver.name, handOver.delay);
        return;
    }
    // One ring for each process, its first, as a sender keeps one connection for each: a process that binds many
    // sockets costs no more than any other. One that begins anew is taken once its old ring has gone.
    const pid_t process = PeerOf(handOver.socket.Get());
    if (std::ranges::any_of(m_feeds, [&](const Feed& feed) { return feed.process == process; })) {
        Retry(handOver.name, handOver.delay);
        return;
    }
    try {
        m_feeds.emplace_back(handOver.name, std::move(handOver.socket), ring::Reader::Adopt(received[0].Get()),
                             m_since);
        m_feeds.back().process = process;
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
    // Once it has caught up, the sender learns how far, and wakes it for what follows.
    if (!feed.reader.IsBehind() && feed.reader.Position() != feed.told && feed.socket) {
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
