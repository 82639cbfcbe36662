#pragma once

#include "event/IEventManager.h"

#include <list>
#include <string>

namespace vora::services::ui::html {

class IHtmlExtension;

// One listener of a page. Its address is the context under which the event manager knows it.
struct EventContext {
    IHtmlExtension* extension;
    std::string callbackName;
    std::string eventType;
};

// Passes an event to the page that `context`, an EventContext, stands for.
void OnHtmlExtensionEvent(const event::Event* event, void* context);

// The listeners of one page, each registered with the event manager for as long as it is here. Main thread only.
class EventContexts {
public:
    explicit EventContexts(event::IEventManager* manager) : m_manager(manager) {}

    // The same pair may be added several times, and is then called as often.
    void Add(EventContext context);
    // Removes the first that matches, if any does.
    void Remove(const std::string& eventType, const std::string& callbackName);
    void RemoveAll();

private:
    void Erase(std::list<EventContext>::iterator context);

    KZRef<event::IEventManager> m_manager;
    std::list<EventContext> m_eventContexts;
};

} // namespace vora::services::ui::html
