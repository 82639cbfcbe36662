#include "core/AsyncResponseTask.h"

#include "xml/XmlHelpers.h"

namespace vora::internal {

namespace {

KZRef<IKZString> CreateRequest(std::string_view extensionId, std::string_view token, std::string_view data)
{
    const std::string details = PropertyElement("token", StringElement(token)) +
                                PropertyElement("data", "<string>" + EscapeUnlessMarkup(data) + "</string>");
    return IKZString::CreateRef(CreateEventHandlerXMLString(
        StringElement(extensionId) + StringElement("HarbexInvokeDYIAsyncEvent") + ObjectElement(details)));
}

} // namespace

AsyncResponseTask::AsyncResponseTask(IServiceContext* context, std::string extensionId, std::string_view token,
                                     std::string_view data)
    : m_appServices(context->GetService<IAppServices>()),
      m_controller(context->GetService<IStageManagerController>()),
      m_extensionId(std::move(extensionId)),
      m_request(CreateRequest(m_extensionId, token, data))
{
}

void AsyncResponseTask::Execute()
{
    try {
        Deliver();
    } catch (const IKZException& exception) {
        LogError("[AsyncResponseTask::Execute] Unexpected exception (%@).", exception.GetMessage());
    } catch (...) {
        LogError("[AsyncResponseTask::Execute] Unexpected exception.");
    }
}

// After the library was terminated there are no records, so the controller is not reached then.
void AsyncResponseTask::Deliver()
{
    const Service* service = m_appServices->GetServiceWithID(m_extensionId.c_str());
    if (!service || !service->loaded)
        return;
    const char* answer = nullptr;
    if (m_controller->CallExternalInterface(IKZString::Create(m_extensionId), m_request, &answer) !=
        HarbexErrorCode_success)
        LogWarn("%s", kErrHousingPluginPanelEventFailed);
}

} // namespace vora::internal
