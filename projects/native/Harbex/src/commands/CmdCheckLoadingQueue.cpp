#include "commands/CmdCheckLoadingQueue.h"

#include "commands/CommandChecks.h"
#include "ui/stagemanager/IStageManagerController.h"

namespace vora::commands {
namespace {

class CmdCheckLoadingQueueImpl final : public CmdCheckLoadingQueue {
public:
    CmdCheckLoadingQueueImpl(IServiceContext* context, IKZString* stageManagerId)
        : m_controller(context->GetService<internal::IStageManagerController>()), m_stageManagerId(stageManagerId)
    {
    }

    HarbexErrorCode Execute() override
    {
        m_queued = m_controller->CheckLoadingQueue(m_stageManagerId);
        return HarbexErrorCode_success;
    }

    const std::set<Service*>& GetQueuedServices() const override { return m_queued; }

private:
    KZRef<internal::IStageManagerController> m_controller;
    KZRef<IKZString> m_stageManagerId;
    std::set<Service*> m_queued;
};

} // namespace

CmdCheckLoadingQueue* CmdCheckLoadingQueue::Command(IServiceContext* context, IKZString* stageManagerId)
{
    Require(context, "CmdCheckLoadingQueue: Context not set");
    Require(stageManagerId, "CmdCheckLoadingQueue: StageManagerId not set");
    return MakeAutoReleased<CmdCheckLoadingQueueImpl>(context, stageManagerId);
}

} // namespace vora::commands
