#include "ui/html/EventContexts.h"

#include "ui/html/HarbexClassJS.h"
#include "ui/html/IHtmlExtension.h"
#include "ui/html/ScriptValues.h"

#include <algorithm>

namespace vora::services::ui::html {
namespace {

IKZString* ParameterText(const event::Event& event)
{
    if (std::string_view(event.type) == event::EVENT_TYPE_VORA_INTERNAL_FETCH_ACCESS_TOKEN)
        return dom::HarbexClassJS::processFetchAccessTokenEvent(event);
    return dom::EventToJSON(event, event.data);
}

} // namespace

void OnHtmlExtensionEvent(const event::Event* event, void* context)
{
    LogInfo("TEST-YDMLIB-PERFORMANCE, HARBEX, Harbex receives event from ServiceManager.");
    const auto& listener = *static_cast<const EventContext*>(context);
    const ClientEndpoint engine = listener.extension->GetClientEndpoint();
    if (listener.callbackName.empty() || !engine)
        return;

    const AutoReleasePoolScope pool;
    try {
        std::string text = ToUTF8(ParameterText(*event));
        LogInfo("TEST-YDMLIB-PERFORMANCE, HARBEX, Sending data to QexHtmlEngine.");
        engine.CallJavaScript(listener.callbackName, std::move(text));
    } catch (const KZException& error) {
        LogError("Unable to pass event %s to a page: %@", event->type, error.GetMessage());
    }
}

void EventContexts::Add(EventContext context)
{
    EventContext& added = m_eventContexts.emplace_back(std::move(context));
    m_manager->AddEventListener(added.eventType.c_str(), OnHtmlExtensionEvent, &added);
}

void EventContexts::Remove(const std::string& eventType, const std::string& callbackName)
{
    const auto found = std::ranges::find_if(m_eventContexts, [&](const EventContext& context) {
        return context.eventType == eventType && context.callbackName == callbackName;
    });
    if (found != m_eventContexts.end())
        Erase(found);
}

void EventContexts::RemoveAll()
{
    while (!m_eventContexts.empty())
        Erase(m_eventContexts.begin());
}

void EventContexts::Erase(std::list<EventContext>::iterator context)
{
    m_manager->RemoveEventListener(context->eventType.c_str(), OnHtmlExtensionEvent, &*context);
    m_eventContexts.erase(context);
}

} // namespace vora::services::ui::html
