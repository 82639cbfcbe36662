#include "EventBus.h"

#include "Check.h"
#include "util/IKZLog.h"

#include <algorithm>
#include <sys/eventfd.h>
#include <sys/socket.h>

namespace launcher {
namespace {

bool Happened(const std::vector<pollfd>& watched, int socket, int events)
{
    const auto found = std::ranges::find(watched, socket, &pollfd::fd);
    return found != watched.end() && (found->revents & events);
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
        m_stopAt = std::chrono::steady_clock::now() + kHandOverTime;
    }
    Wake();
    m_thread.join();
}

void EventBus::Subscribe(Receiver receiver)
{
    const std::lock_guard lock(m_mutex);
    m_receivers.push_back(std::move(receiver));
}

void EventBus::Broadcast(const Message& message)
{
    const auto bytes = std::make_shared<const std::string>(Encode(message));
    if (bytes->size() > kLargestMessage)
        throw std::length_error("The event is too large");

    const std::lock_guard lock(m_mutex);
    for (const std::string& member : m_rendezvous.Members()) {
        // Those that have left the folder but not hung up count too.
        if (m_outboxes.contains(member) || m_outboxes.size() > Rendezvous::kMostOthers)
            continue;
        if (std::optional<Descriptor> socket = m_rendezvous.Connect(member))
            m_outboxes.emplace(member, std::move(*socket));
    }
    for (auto& [member, outbox] : m_outboxes)
        outbox.Send(bytes);
    Wake();
}

void EventBus::Run()
{
    while (!IsFinished()) {
        Sockets watched = SocketsToWatch();
        poll(watched.data(), watched.size(), Timeout());
        eventfd_t count;
        eventfd_read(m_wakeUp.Get(), &count);

        // The outboxes come first: a new one may get the number of an inbox that is closed below, and would be taken
        // for that inbox's hung-up socket.
        FlushOutboxes(watched);
        m_inboxes.remove_if([&](Inbox& inbox) { return Happened(watched, inbox.socket.Get(), ~0) && !Receive(inbox); });
        if (m_cannotAccept || Happened(watched, m_rendezvous.Listener(), POLLIN))
            Accept();
    }
}

bool EventBus::IsFinished()
{
    const std::lock_guard lock(m_mutex);
    if (!m_stopAt)
        return false;
    // A receiver that keeps taking a little could otherwise hold the end for as long as it likes.
    return std::chrono::steady_clock::now() >= *m_stopAt ||
           std::ranges::none_of(m_outboxes, [](const auto& each) { return each.second.IsDraining(); });
}

EventBus::Sockets EventBus::SocketsToWatch()
{
    Sockets sockets{{m_wakeUp.Get(), POLLIN}};
    if (!m_cannotAccept)
        sockets.push_back({m_rendezvous.Listener(), POLLIN});
    for (const Inbox& inbox : m_inboxes)
        sockets.push_back({inbox.socket.Get(), POLLIN});
    const std::lock_guard lock(m_mutex);
    for (const auto& [member, outbox] : m_outboxes)
        sockets.push_back({outbox.Socket(), static_cast<short>(outbox.IsEmpty() ? 0 : POLLOUT)});
    return sockets;
}

// No socket tells when a receiver has stalled or descriptors are to be had again.
int EventBus::Timeout()
{
    constexpr int kRetryMilliseconds = 100;
    const std::lock_guard lock(m_mutex);
    return m_stopAt || m_cannotAccept ? kRetryMilliseconds : -1;
}

void EventBus::Accept()
{
    const int socket = accept4(m_rendezvous.Listener(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    m_cannotAccept = socket < 0 && errno != EAGAIN;
    if (socket >= 0)
        m_inboxes.push_back({Descriptor(socket)});
}

// False once the sender has gone, or has sent what no sender sends.
bool EventBus::Receive(Inbox& inbox)
{
    char bytes[64 * 1024];
    const ssize_t count = recv(inbox.socket.Get(), bytes, sizeof bytes, 0);
    if (count <= 0)
        return count < 0 && errno == EAGAIN;

    std::unique_lock lock(m_mutex);
    const std::vector<Receiver> receivers = m_receivers;
    lock.unlock();
    for (const Message& message : inbox.decoder.Feed({bytes, static_cast<size_t>(count)})) {
        for (const Receiver& receiver : receivers)
            receiver(message);
    }
    if (!inbox.decoder.IsBroken())
        return true;
    kzfoundation::util::LogWarn("Dropped a process that sent an event of more than %d bytes", kLargestMessage);
    return false;
}

void EventBus::FlushOutboxes(const Sockets& watched)
{
    const std::lock_guard lock(m_mutex);
    std::erase_if(m_outboxes,
                  [&](const auto& each) { return Happened(watched, each.second.Socket(), POLLHUP | POLLERR); });
    for (auto& [member, outbox] : m_outboxes)
        outbox.Flush();
}

void EventBus::Wake()
{
    eventfd_write(m_wakeUp.Get(), 1);
}

} // namespace launcher
