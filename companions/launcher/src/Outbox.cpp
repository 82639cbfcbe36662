/*
 * Queues shared messages for one receiver and writes them to its socket in order. Send tries at
 * once only when nothing waited before; otherwise Flush must be called again to go on. Times of
 * refusal decide when to connect next, and the time of last progress tells draining from idle.
 */
#include "Outbox.h"

#include <sys/socket.h>

namespace launcher {
namespace {

constexpr std::chrono::seconds kStalledAfter{1};

} // namespace

std::shared_ptr<const std::string> Kept::Keep(std::string bytes)
{
    // Taken before the move, which leaves bytes without its text.
    const size_t size = bytes.size();
    *m_total += size;
    return std::shared_ptr<const std::string>(new std::string(std::move(bytes)),
                                              [total = m_total, size](const std::string* kept) {
                                                  *total -= size;
                                                  delete kept;
                                              });
}

void Outbox::Connect(Descriptor socket)
{
    m_socket = std::move(socket);
    m_lastProgress = m_since = Clock::now();
    m_refusedAt.reset();
    m_isTurnEnding = false;
}

void Outbox::Disconnect()
{
    // In the middle of a message this does nothing, and the connection stays.
    if (IsBetweenMessages()) {
        m_socket = Descriptor();
        m_since = Clock::now();
    }
}

void Outbox::Clear()
{
    m_socket = Descriptor();
    m_waiting.clear();
    // An offset left over would cut the start off the next message.
    m_size = m_sentOfFirst = 0;
}

void Outbox::Refused()
{
    const Clock::time_point now = Clock::now();
    if (!m_refusedAt)
        m_refusedFrom = now;
    m_refusedAt = now;
}

bool Outbox::IsTriedOften() const
{
    return !IsEmpty() && m_refusedAt && *m_refusedAt - m_refusedFrom < kOftenFor;
}

bool Outbox::IsDue() const
{
    // Refused at 0 s and again at 1.9 s, it is due 4 ms later; refused again at 2 s, only after a
    // second.
    return !m_refusedAt || Clock::now() - *m_refusedAt >= (IsTriedOften() ? kRetryAfter : kLatestRetry);
}

bool Outbox::IsDraining() const
{
    return !IsEmpty() && Clock::now() - m_lastProgress < kStalledAfter;
}

bool Outbox::IsIdle() const
{
    return IsEmpty() && Clock::now() - m_lastProgress >= kStalledAfter;
}

void Outbox::Send(std::shared_ptr<const std::string> bytes)
{
    // Messages that already wait mean that the receiver took no more when last tried, and the thread of the bus sends
    // the rest once it does.
    const bool wasEmpty = IsEmpty();
    m_size += bytes->size();
    m_waiting.push_back(std::move(bytes));
    if (wasEmpty)
        Flush();
}

void Outbox::Flush()
{
    while (IsConnected() && WantsToSend()) {
        const std::string& first = *m_waiting.front();
        const ssize_t sent = send(Socket(), first.data() + m_sentOfFirst, first.size() - m_sentOfFirst, MSG_NOSIGNAL);
        // The offset stays, so the next call resumes at the same byte.
        if (sent <= 0)
            return;
        m_lastProgress = Clock::now();
        m_sentOfFirst += sent;
        if (m_sentOfFirst == first.size()) {
            // Size falls only here, by the whole message at once.
            m_size -= std::exchange(m_sentOfFirst, 0);
            m_waiting.pop_front();
        }
    }
}

} // namespace launcher
