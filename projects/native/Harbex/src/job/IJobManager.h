#pragma once

#include "core/IService.h"
#include "job/IJob.h"

namespace vora::job {

// The jobs that are open, in the order in which they were added. Main thread only.
class IJobManager : public IService {
public:
    static inline IKZString* const ID = "vora.job.IJobManager"_kz;

    // Autoreleased.
    static IJobManager* JobManager();

    // False for a null job. Throws KZIllegalState when the id is in use.
    virtual bool AddJob(IJob* job) = 0;
    virtual bool RemoveJob(IKZString* id) = 0;
    // The live list of IJob objects, not a copy.
    virtual IKZList* GetJobs() const = 0;
    virtual IJob* FindJob(IKZString* id) const = 0;
};

} // namespace vora::job
