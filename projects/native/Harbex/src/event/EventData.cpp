#include "event/EventData.h"

#include "core/Foundation.h"
#include "core/ResourceUtility.h"

namespace vora::event {

void EventDataFromEvent(const Event* event, EventData& eventData)
{
    KZNullPtr::ThrowIfNull(event);
    eventData.type = KZNullPtr::CheckNotNull(event->type);
    eventData.scope = event->scope;
    eventData.appId = OrEmpty(event->appId);
    eventData.extensionId = OrEmpty(event->extensionId);
    eventData.data = OrEmpty(event->data);
}

void EventFromEventData(const EventData* eventData, Event& event)
{
    KZNullPtr::ThrowIfNull(eventData);
    event = {eventData->type.c_str(), static_cast<EventScope>(eventData->scope), eventData->appId.c_str(),
             eventData->extensionId.c_str(), eventData->data.c_str()};
}

} // namespace vora::event
