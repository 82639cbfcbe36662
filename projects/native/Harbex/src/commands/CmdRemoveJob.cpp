#include "commands/CmdRemoveJob.h"

#include "job/IJobManager.h"

namespace vora::commands {
namespace {

class CmdRemoveJobImpl final : public CmdRemoveJob {
public:
    CmdRemoveJobImpl(IServiceContext* context, IKZString* id)
        : m_jobs(context->GetService<job::IJobManager>()), m_id(id)
    {
    }

    HarbexErrorCode Execute() override
    {
        return m_jobs->RemoveJob(m_id) ? HarbexErrorCode_success : HarbexErrorCode_internalError;
    }

private:
    KZRef<job::IJobManager> m_jobs;
    KZRef<IKZString> m_id;
};

} // namespace

CmdRemoveJob* CmdRemoveJob::Command(IServiceContext* context, IKZString* extensionId, IKZString* id)
{
    KZNullPtr::ThrowIfNull(context);
    KZNullPtr::ThrowIfNull(extensionId);
    return MakeAutoReleased<CmdRemoveJobImpl>(context, KZNullPtr::CheckNotNull(id));
}

} // namespace vora::commands
