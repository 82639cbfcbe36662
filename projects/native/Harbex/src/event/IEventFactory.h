#pragma once

#include "core/IService.h"
#include "event/Event.h"

namespace vora::event {

// Makes the events that tell this application about an extension. The id travels in the XML of their data.
class IEventFactory : public services::core::IService {
public:
    static inline IKZString* const ID = "vora.event.IEventFactory"_kz;

    // Autoreleased.
    static IEventFactory* Service();

    // The event is the caller's until DisposeEvent. `params` may be null.
    virtual Event* CreateExtensionLoadedEvent(IKZString* extensionId, IKZString* params) = 0;
    virtual Event* CreateExtensionUnloadedEvent(IKZString* extensionId) = 0;
    virtual void DisposeEvent(Event* event) = 0;
};

} // namespace vora::event
