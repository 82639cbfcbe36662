#include "event/Event.h"

#include <string_view>

namespace vora::event {

EventScope strToEventScope(const char* text)
{
    for (const EventScope scope : {GLOBAL, APPLICATION}) {
        if (text && std::string_view(text) == eventScopeToStr(scope))
            return scope;
    }
    throw EventScopeException();
}

const char* eventScopeToStr(EventScope scope)
{
    if (scope != GLOBAL && scope != APPLICATION)
        throw EventScopeException();
    return scope == GLOBAL ? "GLOBAL" : "APPLICATION";
}

} // namespace vora::event
