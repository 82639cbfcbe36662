#include "commands/CmdAddJob.h"

#include "job/IJobManager.h"

namespace vora::commands {
namespace {

class CmdAddJobImpl final : public CmdAddJob {
public:
    CmdAddJobImpl(IServiceContext* context, job::IJob* job)
        : m_jobs(context->GetService<job::IJobManager>()), m_job(job)
    {
    }

    HarbexErrorCode Execute() override
    {
        return m_jobs->AddJob(m_job) ? HarbexErrorCode_success : HarbexErrorCode_internalError;
    }

private:
    KZRef<job::IJobManager> m_jobs;
    KZRef<job::IJob> m_job;
};

} // namespace

CmdAddJob* CmdAddJob::Command(IServiceContext* context, IKZString* extensionId, IKZString* owner, IKZString* id,
                              IKZString* title, IKZString* text4, IKZString* text5)
{
    KZNullPtr::ThrowIfNull(context);
    KZNullPtr::ThrowIfNull(extensionId);
    return MakeAutoReleased<CmdAddJobImpl>(context, job::IJob::Job(owner, id, title, text4, text5));
}

} // namespace vora::commands
