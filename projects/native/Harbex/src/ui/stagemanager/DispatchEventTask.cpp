#include "ui/stagemanager/DispatchEventTask.h"

#include "core/ResourceUtility.h"
#include "xml/XmlHelpers.h"

namespace vora::stagemanager {

namespace {

IKZString* CreateRequest(const event::Event& event, const char* data)
{
    std::string properties = PropertyElement("type", StringElement(KZNullPtr::CheckNotNull(event.type)));
    properties += PropertyElement("scope", StringElement(event::eventScopeToStr(event.scope)));
    properties += PropertyElement("appId", StringElement(KZNullPtr::CheckNotNull(event.appId)));
    properties += PropertyElement("extensionId", StringElement(OrEmpty(event.extensionId)));
    properties += PropertyElement("data", "<string>" + EscapeUnlessMarkup(OrEmpty(data)) + "</string>");
    return IKZString::Create(InvokeElement("VORAEventHandler", ObjectElement(properties)));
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
