#include "commands/CmdDispatchEvent.h"

#include "commands/CommandChecks.h"
#include "event/IEventManager.h"

namespace vora::commands {
namespace {

HarbexEventScope ParseScope(const IKZString* text)
{
    try {
        return static_cast<HarbexEventScope>(event::strToEventScope(text->CString()));
    } catch (const event::EventScopeException&) {
        HarbexException::InvalidParameter("Passed in event scope is unknown.");
    }
}

class CmdDispatchEventImpl final : public CmdDispatchEvent {
public:
    CmdDispatchEventImpl(IServiceContext* context, IKZString* type, IKZString* scope, IKZString* appId,
                         IKZString* extensionId, IKZString* data)
        : m_eventManager(context->GetService<event::IEventManager>()),
          m_type(type),
          m_scope(scope),
          m_appId(appId),
          m_extensionId(extensionId),
          m_data(data)
    {
    }

    HarbexErrorCode Execute() override
    {
        const event::Event event{m_type->CString(), ParseScope(m_scope), m_appId->CString(), m_extensionId->CString(),
                                 m_data ? m_data->CString() : nullptr};
        m_eventManager->DispatchEvent(&event);
        return HarbexErrorCode_success;
    }

private:
    KZRef<event::IEventManager> m_eventManager;
    KZRef<IKZString> m_type;
    KZRef<IKZString> m_scope;
    KZRef<IKZString> m_appId;
    KZRef<IKZString> m_extensionId;
    KZRef<IKZString> m_data;
};

} // namespace

CmdDispatchEvent* CmdDispatchEvent::Command(IServiceContext* context, IKZString* type, IKZString* scope,
                                            IKZString* appId, IKZString* extensionId, IKZString* data)
{
    RequireText(type, "CmdDispatchEventImpl, type not specified");
    RequireText(scope, "CmdDispatchEventImpl, scope not specified");
    RequireText(appId, "CmdDispatchEventImpl, appID not specified");
    RequireText(extensionId, "CmdDispatchEventImpl, extensionID not specified");
    return MakeAutoReleased<CmdDispatchEventImpl>(KZNullPtr::CheckNotNull(context), type, scope, appId, extensionId,
                                                  data);
}

} // namespace vora::commands
