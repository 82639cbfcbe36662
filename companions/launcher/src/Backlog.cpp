#include "Backlog.h"

#include "Check.h"

#include <sys/eventfd.h>

namespace launcher {
namespace {

// The texts are held twice, in the record and in the host's copy of it, beside both records and the host's queue.
size_t CostOf(const Message& message)
{
    constexpr size_t kRecords = 1024;
    size_t cost = kRecords;
    for (const std::string& field : message)
        cost += 2 * field.size();
    return cost;
}

} // namespace

Backlog::Share::Share(std::shared_ptr<Backlog> backlog, const Message& message)
    : m_backlog(std::move(backlog)), m_cost(CostOf(message))
{
    m_backlog->m_held += m_cost;
}

Backlog::Share::~Share()
{
    if (!m_backlog)
        return;
    const size_t before = m_backlog->m_held.fetch_sub(m_cost);
    if (before >= kMostHeld && before - m_cost < kMostHeld)
        eventfd_write(m_backlog->WakeUp(), 1);
}

Backlog::Backlog() : m_wakeUp(Check(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC), "eventfd")) {}

void Backlog::Acknowledge() const
{
    eventfd_t count;
    eventfd_read(m_wakeUp.Get(), &count);
}

} // namespace launcher
