#include "job/IJobManager.h"

namespace vora::job {
namespace {

class JobManager final : public IJobManager {
public:
    void Activate(IServiceContext*) override { m_jobs = IKZMutableList::CreateRef(); }

    void Deactivate(IServiceContext*) override
    {
        if (!m_jobs->IsEmpty())
            LogWarn("The following job are not finished while shutting down");
        for (IJob* job : Each<IJob>(m_jobs))
            LogWarn("Job: %@", job);
        m_jobs->Clear();
        m_jobs.Reset();
    }

    bool AddJob(IJob* job) override
    {
        LogDebug("Adding job: %@", job);
        if (!job)
            return false;
        if (FindJob(job->GetId()))
            KZIllegalState::Throw("A job with the given id (%@) already exists", job->GetId());
        KZNullPtr::CheckNotNull(m_jobs.Get())->Add(job);
        return true;
    }

    bool RemoveJob(IKZString* id) override
    {
        LogDebug("Removing job with id: %@", id);
        const KZRef<IJob> job = FindJob(id);
        if (job)
            m_jobs->RemoveObject(job);
        return job != nullptr;
    }

    IKZList* GetJobs() const override { return m_jobs; }

    IJob* FindJob(IKZString* id) const override
    {
        for (IJob* job : Each<IJob>(m_jobs)) {
            if (AreEqual(id, job->GetId()))
                return job;
        }
        return nullptr;
    }

private:
    KZRef<IKZMutableList> m_jobs;
};

} // namespace

IJobManager* IJobManager::JobManager()
{
    return MakeAutoReleased<job::JobManager>();
}

} // namespace vora::job
