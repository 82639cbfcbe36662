#pragma once

#include "core/IService.h"
#include "event/Event.h"

namespace vora::event {

// Decides what becomes of a listener that is removed while an event is being delivered. The host's still gets that
// event. One of the library's own does not, so its context may be freed as soon as it is removed.
enum class ListenerOwner { Library, Host };

// Listeners are added, removed and called on the main thread. A null type, callback or event is a
// std::invalid_argument.
class IEventManager : public services::core::IService {
public:
    static inline IKZString* const ID = "vora.event.IEventManager"_kz;

    static KZRef<IEventManager> Create();

    // Listeners for all events are called before those for one type, each group in the order it was added.
    virtual void AddEventListenerForAllEvents(HarbexEventListenerFn callback, void* context) = 0;
    virtual void AddEventListener(const char* type, HarbexEventListenerFn callback, void* context,
                                  ListenerOwner owner = ListenerOwner::Library) = 0;

    // A pair that was added several times goes altogether.
    virtual void RemoveEventListenerForAllEvents(HarbexEventListenerFn callback, void* context) = 0;
    virtual void RemoveEventListener(const char* type, HarbexEventListenerFn callback, void* context) = 0;

    // Copies the event and returns before any listener runs. Listeners see empty texts in place of null ones.
    // A global event that the launcher refuses is a HarbexException.
    virtual void DispatchEvent(const Event* event) = 0;
};

} // namespace vora::event
