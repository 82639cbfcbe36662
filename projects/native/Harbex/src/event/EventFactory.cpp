#include "event/IEventFactory.h"

#include "event/EventData.h"
#include "host/IEnvironment.h"
#include "xml/XmlHelpers.h"

namespace vora::event {
namespace {

// An event together with the texts that it points to.
struct OwningEvent : Event {
    explicit OwningEvent(EventData eventData) : texts(std::move(eventData))
    {
        EventFromEventData(&texts, *this);
        extensionId = nullptr;
    }

    const EventData texts;
};

class EventFactory final : public IEventFactory {
public:
    void Activate(IServiceContext* context) override
    {
        m_appId = ToUTF8(context->GetService<services::host::IEnvironment>()->GetAppName());
    }

    Event* CreateExtensionLoadedEvent(IKZString* extensionId, IKZString* params) override
    {
        return CreateEvent(
            EVENT_TYPE_VORA_EXTENSION_LOADED,
            IKZString::Format("<ExtensionLoadedEvent><Id>%@</Id><Params>%@</Params></ExtensionLoadedEvent>",
                              EscapeXMLContent(extensionId), EscapeXMLContent(ToUTF8(params))));
    }

    Event* CreateExtensionUnloadedEvent(IKZString* extensionId) override
    {
        return CreateEvent(EVENT_TYPE_VORA_EXTENSION_UNLOADED,
                           IKZString::Format("<ExtensionUnloadedEvent><Id>%@</Id></ExtensionUnloadedEvent>",
                                             EscapeXMLContent(extensionId)));
    }

    void DisposeEvent(Event* event) override { delete static_cast<OwningEvent*>(event); }

private:
    Event* CreateEvent(const char* type, IKZString* data) const
    {
        return new OwningEvent({.type = type, .appId = m_appId, .scope = APPLICATION, .data = ToUTF8(data)});
    }

    std::string m_appId;
};

} // namespace

IEventFactory* IEventFactory::Service()
{
    return MakeAutoReleased<EventFactory>();
}

} // namespace vora::event
