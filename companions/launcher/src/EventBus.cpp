#include "EventBus.h"

#include "Check.h"
#include "util/IKZLog.h"

#include <algorithm>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace launcher {
namespace {

void WarnOfTooLarge()
{
    kzfoundation::util::LogWarn("Dropped a process that sent an event of more than %d bytes", kLargestMessage);
}

} // namespace

EventBus::EventBus()
    : m_wakeUp(Check(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC), "eventfd")), m_thread(&EventBus::Run, this)
{
}

EventBus::~EventBus()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopAt = Clock::now() + kHandOverTime;
    }
    Wake();
    m_thread.join();
    for (auto each = m_outboxes.begin(); each != m_outboxes.end();)
        each = Drop(each, "which took no more in the time allowed at the end");
}

void EventBus::Subscribe(Receiver receiver)
{
    const std::lock_guard lock(m_mutex);
    m_receivers.push_back(std::move(receiver));
}

// The connections are made on the thread of the bus, which alone opens and closes them.
void EventBus::Broadcast(const Message& message)
{
    std::string bytes = Encode(message);
    if (bytes.size() > kLargestMessage)
        throw std::length_error("The event is too large");

    const std::lock_guard lock(m_mutex);
    // A receiver let go here starts again with this event, and only what waited for it before is lost.
    MakeRoom(bytes.size());
    const Clock::time_point now = Clock::now();
    std::erase_if(m_passedOver, [&](const auto& each) { return each.second <= now; });
    // Those that have left the folder but not hung up count too.
    for (const std::string& member : m_rendezvous.Members()) {
        if (!m_passedOver.contains(member))
            m_outboxes.try_emplace(member, now);
    }
    const std::shared_ptr kept = m_kept.Keep(std::move(bytes));
    // The thread of the bus is woken only for what it does not know of yet, which spares a flood of small events a
    // switch of threads each.
    bool isNews = false;
    for (auto& [member, outbox] : m_outboxes) {
        const bool wasEmpty = outbox.IsEmpty();
        outbox.Send(kept);
        isNews |= !outbox.IsConnected() || (wasEmpty && !outbox.IsEmpty());
    }
    if (isNews)
        Wake();
}

// Past the bound, the receiver for whom the most waits is let go, once it has taken nothing for a while. While it
// still takes, or when this process's own copies are what waits, the event is refused instead, so that nothing of a
// receiver that keeps up is lost and the sender is told.
void EventBus::MakeRoom(size_t size)
{
    while (m_kept.Total() + size > kMostKept) {
        const auto furthestBehind = std::ranges::max_element(m_outboxes, {}, [this](const auto& each) {
            return IsSelf(each) || each.second.IsDraining() ? 0 : each.second.Size();
        });
        if (furthestBehind == m_outboxes.end() || IsSelf(*furthestBehind) || furthestBehind->second.IsEmpty() ||
            furthestBehind->second.IsDraining())
            throw std::runtime_error("The events waiting for receivers that are still taking them fill what the bus "
                                     "keeps, so this one was sent to nobody");
        // Kept in its place, since the thread of the bus may be holding on to it.
        Warn(*furthestBehind, "which took nothing for a while when the bus kept too much for all");
        furthestBehind->second.Clear();
    }
}

void EventBus::Run()
{
    while (!IsFinished()) {
        const Watched watched = SocketsToWatch();
        poll(const_cast<pollfd*>(watched.sockets.data()), watched.sockets.size(), Timeout());
        eventfd_t count;
        eventfd_read(m_wakeUp.Get(), &count);
        m_backlog->Acknowledge();

        FlushOutboxes(watched);
        ReceiveAll(watched);
        Accept();
    }
}

bool EventBus::IsFinished()
{
    const std::lock_guard lock(m_mutex);
    if (!m_stopAt)
        return false;
    // A receiver that keeps taking a little could otherwise hold the end for as long as it likes. One whose queue of
    // connections was full a moment ago is still tried often, since a flood may be what keeps it full.
    return Clock::now() >= *m_stopAt || std::ranges::none_of(m_outboxes, [](const auto& each) {
               return each.second.IsDraining() || each.second.IsTriedOften();
           });
}

EventBus::Watched EventBus::SocketsToWatch()
{
    Watched watched{{{m_wakeUp.Get(), POLLIN}, {m_backlog->WakeUp(), POLLIN}}};
    if (!m_cannotAccept)
        watched.sockets.push_back({m_rendezvous.Listener(), POLLIN});
    for (const Inboxes::iterator inbox : ToRead()) {
        watched.sockets.push_back({inbox->socket.Get(), POLLIN});
        watched.inboxes.push_back(inbox);
    }
    const std::lock_guard lock(m_mutex);
    for (auto each = m_outboxes.begin(); each != m_outboxes.end(); ++each) {
        if (each->second.IsConnected()) {
            watched.sockets.push_back({each->second.Socket(), short(each->second.WantsToSend() ? POLLOUT : 0)});
            watched.outboxes.push_back(each);
        }
    }
    return watched;
}

// A host that has not caught up yet is read no further. Otherwise all senders are read while the unfinished messages
// leave room, and past that only the sender of the oldest one, whose turn it is, so that those under way finish one by
// one and the others' data waits with them.
std::vector<EventBus::Inboxes::iterator> EventBus::ToRead()
{
    std::vector<Inboxes::iterator> toRead;
    // Nobody's turn runs out while the host keeps everybody waiting.
    if (m_backlog->IsFull()) {
        m_turn = nullptr;
        return toRead;
    }
    if (!IsFullOfUnfinished()) {
        m_turn = nullptr;
        for (auto each = m_inboxes.begin(); each != m_inboxes.end(); ++each)
            toRead.push_back(each);
        return toRead;
    }
    const auto oldest =
        std::ranges::find_if(m_inboxes, [](const Inbox& inbox) { return inbox.decoder.IsUnfinished(); });
    if (std::exchange(m_turn, &*oldest) != &*oldest)
        oldest->turnFrom = Clock::now();
    toRead.push_back(oldest);
    return toRead;
}

// Half the total leaves the other half for the oldest message to finish in, beside what the last reads of all added.
bool EventBus::IsFullOfUnfinished() const
{
    size_t total = 0;
    for (const Inbox& inbox : m_inboxes)
        total += inbox.decoder.Holding();
    return total > kMostUnfinished / 2;
}

// No socket tells when a receiver has stalled, when a connection has been idle long enough, when descriptors are to be
// had again, when the turn of a sender that others wait for has run out, or when a full queue may have room.
int EventBus::Timeout()
{
    constexpr int kRetryMilliseconds = 100;
    const std::lock_guard lock(m_mutex);
    if (std::ranges::any_of(m_outboxes, [](const auto& each) { return each.second.IsTriedOften(); }))
        return int(Outbox::kRetryAfter.count());
    return m_stopAt || m_cannotAccept || !m_outboxes.empty() || IsFullOfUnfinished() ? kRetryMilliseconds : -1;
}

// All that wait, so that a crowd of connections never fills the queue that a live host must get into.
void EventBus::Accept()
{
    for (size_t accepted = 0; accepted < kMostConnectionsIn; ++accepted) {
        const int socket = accept4(m_rendezvous.Listener(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        m_cannotAccept = socket < 0 && errno != EAGAIN;
        if (socket < 0)
            return;
        if (m_inboxes.size() >= kMostConnectionsIn)
            DropFromTheLargestHolder();
        ucred sender{};
        socklen_t size = sizeof sender;
        getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &sender, &size);
        m_inboxes.push_back({Descriptor(socket), sender.pid});
    }
}

// The places are shared by process, as the system names the one that connected.
void EventBus::DropFromTheLargestHolder()
{
    if (!std::exchange(m_isCrowded, true))
        kzfoundation::util::LogWarn(
            "More than %d connections from senders at once: dropped the quietest of the process "
            "that held the most",
            int(kMostConnectionsIn));
    std::unordered_map<pid_t, size_t> held;
    for (const Inbox& inbox : m_inboxes)
        ++held[inbox.sender];
    const pid_t largest = std::ranges::max_element(held, {}, &decltype(held)::value_type::second)->first;
    auto quietest = m_inboxes.end();
    for (auto each = m_inboxes.begin(); each != m_inboxes.end(); ++each) {
        if (each->sender == largest && (quietest == m_inboxes.end() || each->heardAt < quietest->heardAt))
            quietest = each;
    }
    DropSender(quietest);
}

void EventBus::ReceiveAll(const Watched& watched)
{
    // A sender connects again only once it has handed everything over on its earlier connection. Until that has been
    // read to the end, the later one waits, so that the sender's messages keep their order.
    std::unordered_set<pid_t> heard;
    const pollfd* answer =
        watched.sockets.data() + watched.sockets.size() - watched.inboxes.size() - watched.outboxes.size();
    for (const Inboxes::iterator inbox : watched.inboxes) {
        if ((answer++)->revents && heard.insert(inbox->sender).second && !m_backlog->IsFull() && !Receive(*inbox))
            DropSender(inbox);
    }
    DropTheStalled();
    if (m_inboxes.size() < kMostConnectionsIn / 2)
        m_isCrowded = false;
}

// False once the sender has gone, or has sent what no sender sends.
bool EventBus::Receive(Inbox& inbox)
{
    char bytes[64 * 1024];
    const ssize_t count = recv(inbox.socket.Get(), bytes, sizeof bytes, 0);
    if (count <= 0)
        return count < 0 && errno == EAGAIN;
    inbox.heardAt = Clock::now();

    std::unique_lock lock(m_mutex);
    const std::vector<Receiver> receivers = m_receivers;
    lock.unlock();
    for (Message& message : inbox.decoder.Feed({bytes, static_cast<size_t>(count)})) {
        // Each receiver keeps a copy of its own, and the last is given the message itself.
        for (auto receiver = receivers.begin(); receiver != receivers.end(); ++receiver)
            (*receiver)(std::next(receiver) == receivers.end() ? std::move(message) : message, m_backlog);
    }
    if (!inbox.decoder.IsBroken())
        return true;
    WarnOfTooLarge();
    return false;
}

// A sender that finishes nothing costs the others something only while they wait for it, and then only it is let go.
void EventBus::DropTheStalled()
{
    const auto turn = std::ranges::find_if(m_inboxes, [this](const Inbox& inbox) { return &inbox == m_turn; });
    if (turn == m_inboxes.end() || !turn->decoder.IsUnfinished() || Clock::now() - turn->turnFrom < kMostTurn)
        return;
    kzfoundation::util::LogWarn("Dropped a process that left an event unfinished for %d seconds while others waited",
                                int(kMostTurn.count()));
    DropSender(turn);
}

void EventBus::DropSender(Inboxes::iterator inbox)
{
    if (&*inbox == m_turn)
        m_turn = nullptr;
    m_inboxes.erase(inbox);
}

void EventBus::FlushOutboxes(const Watched& watched)
{
    const std::lock_guard lock(m_mutex);
    const pollfd* answer = watched.sockets.data() + watched.sockets.size() - watched.outboxes.size();
    for (const auto each : watched.outboxes) {
        // One that was let go meanwhile may have a new connection already.
        if (answer->fd == each->second.Socket() && (answer->revents & (POLLHUP | POLLERR)))
            Drop(each, "which hung up");
        ++answer;
    }
    // A connection is held only while something waits to be handed over, and a little longer in case more follows.
    std::erase_if(m_outboxes, [](const auto& each) {
        return each.second.IsEmpty() && (!each.second.IsConnected() || each.second.IsIdle());
    });
    EndTurns();
    ConnectWaiting();
    for (auto& [member, outbox] : m_outboxes)
        outbox.Flush();
}

// While more receivers wait for a place than are free, as many as are needed of those that have held theirs longest
// finish the message under way, and then give their place to the next.
void EventBus::EndTurns()
{
    size_t waiting = 0;
    std::vector<Outbox*> turns;
    for (auto& each : m_outboxes) {
        if (IsSelf(each))
            continue;
        if (!each.second.IsConnected())
            waiting += !each.second.IsEmpty();
        else if (!each.second.IsTurnEnding())
            turns.push_back(&each.second);
    }
    const size_t connected = std::ranges::count_if(
        m_outboxes, [this](const auto& each) { return each.second.IsConnected() && !IsSelf(each); });
    const size_t ending = connected - turns.size();
    const size_t needed = connected + waiting > kMostConnectionsToOthers
                              ? std::min(waiting, connected + waiting - kMostConnectionsToOthers)
                              : 0;
    if (needed <= ending)
        return;
    std::ranges::sort(turns, {}, &Outbox::Since);
    const Clock::time_point now = Clock::now();
    size_t toEnd = needed - ending;
    for (Outbox* outbox : turns) {
        if (toEnd == 0 || now - outbox->Since() < kTurn)
            break;
        outbox->EndTurn();
        --toEnd;
    }
}

// This process first, and then the others in the order in which they began to wait, those that were refused last, the
// least recently tried first.
void EventBus::ConnectWaiting()
{
    std::vector<Outboxes::iterator> waiting;
    for (auto each = m_outboxes.begin(); each != m_outboxes.end(); ++each) {
        if (!each->second.IsConnected() && !each->second.IsEmpty() && each->second.IsDue())
            waiting.push_back(each);
    }
    std::ranges::stable_sort(waiting, {}, [this](const auto& each) {
        const std::optional refusedAt = each->second.RefusedAt();
        return std::tuple(!IsSelf(*each), bool(refusedAt), refusedAt.value_or(each->second.Since()));
    });

    size_t connected = std::ranges::count_if(
        m_outboxes, [this](const auto& each) { return each.second.IsConnected() && !IsSelf(each); });
    for (const auto each : waiting) {
        const bool isSelf = IsSelf(*each);
        if (each->second.RefusedAt() && !MayRetry())
            continue;
        if (!isSelf && connected >= kMostConnectionsToOthers) {
            if (!LetGoOfOne())
                return;
            --connected;
        }
        std::optional<Descriptor> socket = m_rendezvous.Connect(each->first);
        if (socket) {
            each->second.Connect(std::move(*socket));
            connected += !isSelf;
        } else if (errno == EAGAIN) {
            // A queue that a flood of connections fills, or that nobody takes from. Only the bound lets that go.
            each->second.Refused();
        } else if (errno != EMFILE && errno != ENFILE && errno != ENOBUFS && errno != ENOMEM) {
            // Nobody listens there any more, so nobody misses what waited.
            m_outboxes.erase(each);
        }
    }
}

// Takes one of the tries that refused receivers share, if one is left.
bool EventBus::MayRetry()
{
    constexpr double kMostSaved = kMostRetriesPerSecond / 10.0;
    const Clock::time_point now = Clock::now();
    const std::chrono::duration<double> elapsed = now - std::exchange(m_retriesCountedAt, now);
    m_retries = std::min(kMostSaved, m_retries + elapsed.count() * kMostRetriesPerSecond);
    if (m_retries < 1)
        return false;
    m_retries -= 1;
    return true;
}

// Ends a connection that has handed everything over, or one whose turn has ended between two messages, or else passes
// over a receiver that has taken nothing for a while. Runs only when all connections are in use, with the lock held.
bool EventBus::LetGoOfOne()
{
    const auto find = [this](const auto& test) {
        return std::ranges::find_if(m_outboxes, [&](const auto& each) {
            return each.second.IsConnected() && !IsSelf(each) && test(each.second);
        });
    };
    if (const auto chosen = find(std::mem_fn(&Outbox::IsEmpty)); chosen != m_outboxes.end()) {
        m_outboxes.erase(chosen);
        return true;
    }
    if (const auto chosen = find([](const Outbox& each) { return each.IsTurnEnding() && each.IsBetweenMessages(); });
        chosen != m_outboxes.end()) {
        chosen->second.Disconnect();
        return true;
    }
    if (const auto chosen = find([](const Outbox& each) { return !each.IsDraining(); }); chosen != m_outboxes.end()) {
        m_passedOver[chosen->first] = Clock::now() + kPassOverTime;
        Drop(chosen, "which took nothing for a while and is passed over for a time");
        return true;
    }
    return false;
}

// Whatever waited for the receiver is lost to it, and the log says so.
EventBus::Outboxes::iterator EventBus::Drop(Outboxes::iterator outbox, const char* why)
{
    Warn(*outbox, why);
    return m_outboxes.erase(outbox);
}

void EventBus::Warn(const Outboxes::value_type& outbox, const char* why)
{
    if (!outbox.second.IsEmpty())
        kzfoundation::util::LogWarn("Dropped %d bytes of events for the process %s, %s", outbox.second.Size(),
                                    outbox.first.c_str(), why);
}

void EventBus::Wake()
{
    eventfd_write(m_wakeUp.Get(), 1);
}

} // namespace launcher
