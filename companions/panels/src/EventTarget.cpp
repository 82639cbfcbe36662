/*
 * Keeps the handlers in the order they were installed and walks a weak snapshot of them backwards
 * for each event, so that the list itself may change during a call.
 */
#include "EventTarget.h"

#include "platform/Application.h"

#include <algorithm>

namespace panels {

void EventTarget::Install(void* userData, QUIBHostEventHandler handler, std::vector<uint32_t> events)
{
    m_handlers.push_back(std::make_shared<Handler>(Handler{userData, handler, std::move(events)}));
}

bool EventTarget::Remove(void* userData, QUIBHostEventHandler handler)
{
    // A handler installed twice with the same data is called twice for an event, and both entries
    // go at once here.
    return std::erase_if(m_handlers, [&](const auto& installed) {
        return installed->userData == userData && installed->function == handler;
    });
}

void EventTarget::Send(uint32_t event, Opaque_QUIBDictionary dictionary) const
{
    const platform::DisposalGuard guard;
    for (const auto& entry : std::vector<std::weak_ptr<const Handler>>(m_handlers.rbegin(), m_handlers.rend())) {
        // Not held during the call, so that a nested event sees it go.
        const Handler* handler = entry.lock().get();
        if (handler && std::ranges::count(handler->events, event) > 0)
            handler->function(event, nullptr, handler->userData, &dictionary);
    }
}

} // namespace panels
