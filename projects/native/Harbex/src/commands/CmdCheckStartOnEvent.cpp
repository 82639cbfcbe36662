#include "commands/CmdCheckStartOnEvent.h"

#include "commands/CommandChecks.h"
#include "extension/IExtensionLoadService.h"

namespace vora::commands {
namespace {

using harbex::application::IExtensionLoadService;

class CmdCheckStartOnEventImpl final : public CmdCheckStartOnEvent {
public:
    CmdCheckStartOnEventImpl(IServiceContext* context, IKZString* extensionId)
        : m_loadService(context->GetService<IExtensionLoadService>()), m_extensionId(extensionId)
    {
    }

    HarbexErrorCode Execute() override
    {
        m_events = m_loadService->GetUndispatchedEvents(m_extensionId);
        return HarbexErrorCode_success;
    }

    IKZList* GetEvents() override { return m_events; }

private:
    KZRef<IExtensionLoadService> m_loadService;
    KZRef<IKZString> m_extensionId;
    KZRef<IKZList> m_events;
};

} // namespace

CmdCheckStartOnEvent* CmdCheckStartOnEvent::Command(IServiceContext* context, IKZString* extensionId)
{
    Require(context, "CmdCheckStartOnEvent: Context not set");
    RequireText(extensionId, "CmdCheckStartOnEvent: extensionID not set");
    return MakeAutoReleased<CmdCheckStartOnEventImpl>(context, extensionId);
}

} // namespace vora::commands
