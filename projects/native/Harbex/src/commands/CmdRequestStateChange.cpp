#include "commands/CmdRequestStateChange.h"

#include "commands/CommandChecks.h"
#include "commands/CommandException.h"
#include "core/EnumNames.h"
#include "host/IApplicationCallbacks.h"

namespace vora::commands {
namespace {

using services::host::IApplicationCallbacks;

class RequestStateChangeCommandBase : public CmdRequestStateChange {
public:
    RequestStateChangeCommandBase(IServiceContext* context, IKZString* extensionId, IKZString* stateName)
        : m_stateName(stateName)
    {
        Require(context, "context not set");
        RequireText(extensionId, "extensionId not set");
        RequireText(stateName, "eventName not set");
        m_appServices = context->GetService<IAppServices>();
        m_callbacks = context->GetService<IApplicationCallbacks>();
        m_extensionId = extensionId;
    }

    HarbexErrorCode Execute() final
    {
        RequestStateChange(RequireRecord(m_appServices, m_extensionId));
        return HarbexErrorCode_success;
    }

protected:
    virtual void RequestStateChange(const Service& record) = 0;

    void AskHost(HarbexStateChangeType state)
    {
        const HarbexRequestResult result = m_callbacks->RequestStateChange(ToUTF8(m_extensionId), {.event = state});
        if (result != HarbexRequestComplete)
            CommandException::Throw(result, HarbexErrorCode_unknown,
                                    "RequestStateChange<%@>: IApplicationCallbacks::RequestStateChange failed.",
                                    m_stateName);
    }

    const KZRef<IKZString> m_stateName;

private:
    KZRef<IAppServices> m_appServices;
    KZRef<IApplicationCallbacks> m_callbacks;
    KZRef<IKZString> m_extensionId;
};

class RequestStateChangeCommand_LoseFocus final : public RequestStateChangeCommandBase {
public:
    using RequestStateChangeCommandBase::RequestStateChangeCommandBase;

private:
    void RequestStateChange(const Service&) override { AskHost(HarbexLoseFocus); }
};

// The host may know states that the library does not, so it is asked about those too.
class RequestStateChangeCommand_Default final : public RequestStateChangeCommandBase {
public:
    using RequestStateChangeCommandBase::RequestStateChangeCommandBase;

private:
    void RequestStateChange(const Service& record) override
    {
        const HarbexStateChangeType state = GetPanelState(m_stateName->CString());
        LogDebug("RequestStateChange<%@>: Unknown. Callback called Extension : %@, objStateData.change : %s",
                 m_stateName, record.id, GetPanelStateStr(state));
        AskHost(state);
    }
};

// For the states that only the host may change.
class RequestStateChangeCommand_Invalid final : public CmdRequestStateChange {
public:
    explicit RequestStateChangeCommand_Invalid(IKZString* stateName) : m_stateName(stateName) {}

    HarbexErrorCode Execute() override
    {
        CommandException::Throw(HarbexRequestFailed, HarbexErrorCode_invalidParam,
                                "HarbexRequestStateChange<%@>: Invalid request.", m_stateName);
    }

private:
    KZRef<IKZString> m_stateName;
};

} // namespace

CmdRequestStateChange* CmdRequestStateChange::Command(IServiceContext* context, IKZString* extensionId,
                                                      IKZList* parameters)
{
    Require(parameters && parameters->Count() == 1, "params not set");
    IKZString* stateName = KZDynamicCast<IKZString>(parameters->Get(0));
    switch (GetPanelState(stateName->CString())) {
    case HarbexLoseFocus:
        return MakeAutoReleased<RequestStateChangeCommand_LoseFocus>(context, extensionId, stateName);
    case HarbexGoOffline:
    case HarbexGoOnline:
    case HarbexReskin:
        return MakeAutoReleased<RequestStateChangeCommand_Invalid>(stateName);
    default:
        return MakeAutoReleased<RequestStateChangeCommand_Default>(context, extensionId, stateName);
    }
}

} // namespace vora::commands
