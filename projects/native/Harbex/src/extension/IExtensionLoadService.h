#pragma once

#include "core/IService.h"
#include "event/Event.h"

namespace vora::harbex::application {

// A copy of an event that started an extension, which could not listen for it yet. Only the type is never null.
class UndispatchedEvent : public IKZType {
public:
    explicit UndispatchedEvent(const event::Event& event);

    const KZRef<IKZString> type;
    const event::EventScope scope;
    const KZRef<IKZString> appId;
    const KZRef<IKZString> extensionId;
    const KZRef<IKZString> data;
};

// Loads extensions when one of their start-on events arrives.
class IExtensionLoadService : public IService {
public:
    static inline IKZString* const ID = "vora.extension.IExtensionLoadService"_kz;

    static KZRef<IExtensionLoadService> Create();

    // The UndispatchedEvent objects kept for an extension, oldest first. Each is handed out once.
    virtual IKZList* GetUndispatchedEvents(IKZString* extensionId) = 0;
};

} // namespace vora::harbex::application
