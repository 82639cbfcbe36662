#pragma once

#include "event/Event.h"

#include <memory>
#include <string>

namespace vora::servicemgr::api {

// An event that owns its texts.
struct EventData {
    std::string type;
    std::string appId;
    int scope = 0;
    std::string extensionId;
    std::string data;
    // What the launcher said about an event that came through it.
    int statusCode = 0;
    std::string statusMessage;
    // The launcher's record of an incoming event, which goes back to it when the last copy of the event goes.
    std::shared_ptr<const void> record;
};

class IEventDataListener {
public:
    // Called on a thread of the launcher. The event is the listener's to keep, so that it need not be copied.
    virtual void OnEvent(EventData event) = 0;

protected:
    ~IEventDataListener() = default;
};

} // namespace vora::servicemgr::api

namespace vora::event {

using servicemgr::api::EventData;

// Null texts become empty ones.
void EventDataFromEvent(const Event* event, EventData& eventData);
// The event points into `eventData`.
void EventFromEventData(const EventData* eventData, Event& event);

} // namespace vora::event
