#pragma once

#include "data/IKZMap.h"
#include "util/IKZDate.h"

namespace kzfoundation::thread {

class IKZRunnable : public IKZType {
public:
    virtual void Run() = 0;
};

// Runs a runnable inside an autorelease pool, and logs an exception that escapes it. The thread keeps its object
// and its runnable alive until it ends.
class IKZThread : public IKZType {
public:
    // A stack size of 0 is the system's default.
    static IKZThread* Create(IKZRunnable* runnable, data::IKZString* name, size_t stackSize = 0);
    static IKZThread* Create(IKZRunnable* runnable);
    // Works on any thread, also one that was not started here.
    static IKZThread* Current();

    virtual data::IKZString* GetName() const = 0;
    virtual void SetName(data::IKZString* name) = 0;
    virtual bool IsAlive() const = 0;
    // From 0 to 1, within the range of the thread's scheduling policy.
    virtual double GetPriority() const = 0;
    virtual void SetPriority(double priority) = 0;
    virtual void Join(kz_time_interval_t limit) = 0;
    virtual void Join() = 0;
    virtual IKZRunnable* GetRunnable() const = 0;
    virtual data::IKZMutableMap* Properties() = 0;
};

} // namespace kzfoundation::thread
