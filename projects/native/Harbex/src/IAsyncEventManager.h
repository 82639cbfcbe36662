#pragma once

#include "core/IService.h"

namespace vora::internal {

// Work for the main thread. It may run after the library was terminated, so it must own whatever it touches.
class ITask : public IKZType {
public:
    virtual void Execute() = 0;
};

class IAsyncEventManager : public services::core::IService {
public:
    static inline IKZString* const ID = "vora::internal::IAsyncEventManager"_kz;

    static KZRef<IAsyncEventManager> Create();

    // Runs the task on a later pass of the main loop, inside an autorelease pool, and logs what it throws. Tasks of
    // one thread keep their order; one that is posted after deactivation is dropped. False when it could not be
    // posted. Any thread.
    virtual bool PostMessage(KZRef<ITask> task) = 0;
};

} // namespace vora::internal
