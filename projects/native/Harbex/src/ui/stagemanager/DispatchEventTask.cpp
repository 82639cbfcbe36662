#include "ui/stagemanager/DispatchEventTask.h"

#include "xml/XmlHelpers.h"

namespace vora::stagemanager {

namespace {

std::string Property(const char* id, const std::string& content)
{
    return std::string("<property id=\"") + id + "\"><string>" + content + "</string></property>";
}

IKZString* CreateRequest(const event::Event& event, const char* data)
{
    std::string properties = Property("type", EscapeXMLContent(KZNullPtr::CheckNotNull(event.type)));
    properties += Property("scope", event::eventScopeToStr(event.scope));
    properties += Property("appId", EscapeXMLContent(KZNullPtr::CheckNotNull(event.appId)));
    properties += Property("extensionId", EscapeXMLContent(event.extensionId ? event.extensionId : ""));
    properties += Property("data", EscapeUnlessMarkup(data ? data : ""));
    return IKZString::Create("<invoke name=\"VORAEventHandler\" returntype=\"xml\"><arguments><object>" + properties +
                             "</object></arguments></invoke>");
}

bool CarriesToken(const event::Event& event)
{
    return std::string_view(event.type) == event::EVENT_TYPE_VORA_INTERNAL_FETCH_ACCESS_TOKEN;
}

} // namespace

DispatchEventTask::DispatchEventTask(IStageManager& stageManager, const event::Event& event)
    : m_stageManager(&stageManager),
      m_request(CreateRequest(event, event.data)),
      m_loggedRequest(CarriesToken(event) ? CreateRequest(event, "(not logged)") : m_request.Get())
{
}

void DispatchEventTask::Execute()
{
    const char* answer = nullptr;
    m_stageManager->CallExternalInterface(m_request, &answer);
    LogDebug("Event dispatched to StageManager: %@", m_loggedRequest);
}

} // namespace vora::stagemanager
