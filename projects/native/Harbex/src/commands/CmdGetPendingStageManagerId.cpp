#include "commands/CmdGetPendingStageManagerId.h"

#include "commands/CommandChecks.h"
#include "ui/stagemanager/IStageManagerController.h"

namespace vora::commands {

namespace {

class CmdGetPendingStageManagerIdImpl final : public CmdGetPendingStageManagerId {
public:
    explicit CmdGetPendingStageManagerIdImpl(IServiceContext* context)
        : m_controller(context->GetService<internal::IStageManagerController>())
    {
    }

    HarbexErrorCode Execute() override
    {
        m_stageManagerId = m_controller->GetPendingStageManagerId();
        if (!m_stageManagerId || m_stageManagerId->IsEmpty())
            HarbexException::InvalidParameter("GetPendingStageManagerId: No Pending StageManager");
        return HarbexErrorCode_success;
    }

    IKZString* GetStageManagerId() const override { return m_stageManagerId; }

private:
    KZRef<internal::IStageManagerController> m_controller;
    KZRef<IKZString> m_stageManagerId;
};

} // namespace

CmdGetPendingStageManagerId* CmdGetPendingStageManagerId::Command(IServiceContext* context, IKZString* extensionId)
{
    Require(context, "context not set");
    RequireText(extensionId, "extensionId not set");
    return MakeAutoReleased<CmdGetPendingStageManagerIdImpl>(context);
}

} // namespace vora::commands
