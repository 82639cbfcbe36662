#include "Backlog.h"

#include "Check.h"

#include <sys/eventfd.h>

namespace launcher {

Backlog::Share::Share(std::shared_ptr<Backlog> backlog, size_t bytes) : m_backlog(std::move(backlog)), m_cost(bytes)
{
    if (m_backlog)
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
