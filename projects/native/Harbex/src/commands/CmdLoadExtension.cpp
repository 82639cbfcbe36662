#include "commands/CmdLoadExtension.h"

#include "commands/CommandChecks.h"
#include "commands/CommandException.h"
#include "ui/html/IHtmlService.h"
#include "ui/stagemanager/IStageManagerController.h"

namespace vora::commands {
namespace {

using internal::IStageManagerController;
using services::ui::html::IHtmlService;

void CheckLoaded(HarbexErrorCode code, const char* loader)
{
    if (code != HarbexErrorCode_success)
        CommandException::Throw(HarbexRequestFailed, code, "LoadExtension: %s::LoadExtension() failed.", loader);
}

class CmdLoadExtensionImpl final : public CmdLoadExtension {
public:
    CmdLoadExtensionImpl(IServiceContext* context, IKZString* callerId, IKZString* targetId, IKZString* startupParams)
        : m_appServices(context->GetService<IAppServices>()),
          m_controller(context->GetService<IStageManagerController>()),
          m_htmlService(context->GetService<IHtmlService>()),
          m_callerId(callerId),
          m_targetId(targetId),
          m_startupParams(startupParams)
    {
    }

    HarbexErrorCode Execute() override
    {
        RequireRecord(m_appServices, m_callerId);
        if (m_callerId->Equals(m_targetId))
            CommandException::Throw(HarbexRequestFailed, HarbexErrorCode_invalidParam,
                                    "LoadExtension: Extension is trying to load itself a second time.");
        const Service* target = m_appServices->GetServiceWithID(m_targetId->CString());
        if (!target)
            CommandException::Throw(HarbexRequestFailed, HarbexErrorCode_invalidParam,
                                    "LoadExtension: Extension <%@> not found.", m_targetId);
        Load(target->extensionData);
        return HarbexErrorCode_success;
    }

private:
    void Load(const HarbexExtensionData& target)
    {
        switch (target.inPlayerType) {
        case HarbexExtensionPlayerType_Scrivo:
        case HarbexExtensionPlayerType_UlvoPlay:
            return CheckLoaded(m_controller->LoadExtension(m_targetId, PlayerParameters()), "ILoadExtensionStrategy");
        case HarbexExtensionPlayerType_Html:
            return CheckLoaded(m_htmlService->LoadExtension(target), "CmdLoadExtensionImpl");
        }
        CommandException::Throw(HarbexRequestFailed, HarbexErrorCode_invalidParam,
                                "LoadExtension: invalidate extension type.");
    }

    IKZString* PlayerParameters() const
    {
        if (!m_startupParams || m_startupParams->IsEmpty())
            return IKZString::Format("callerID=%@", m_callerId);
        return IKZString::Format("callerID=%@&%@", m_callerId, m_startupParams);
    }

    KZRef<IAppServices> m_appServices;
    KZRef<IStageManagerController> m_controller;
    KZRef<IHtmlService> m_htmlService;
    KZRef<IKZString> m_callerId;
    KZRef<IKZString> m_targetId;
    KZRef<IKZString> m_startupParams;
};

} // namespace

CmdLoadExtension* CmdLoadExtension::Command(IServiceContext* context, IKZString* extensionId, IKZString* targetId,
                                            IKZString* startupParams)
{
    Require(context, "CmdLoadExtension: Context not set");
    RequireText(extensionId, "CmdLoadExtension: extensionID not set");
    RequireText(targetId, "CmdLoadExtension: Extension to load not set");
    return MakeAutoReleased<CmdLoadExtensionImpl>(context, extensionId, targetId, startupParams);
}

} // namespace vora::commands
