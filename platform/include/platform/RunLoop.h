#pragma once

#include <chrono>
#include <functional>
#include <memory>

// The host's main run loop. The library has no loop of its own, so the main thread is whichever thread runs
// this one. Work handed to it also runs inside nested loops, such as that of a modal dialog. It has an autorelease
// pool, and what it throws is logged.
namespace platform {

// Joins the loop now, so that no worker thread has to do it with its first piece of work. Main thread.
void AttachToRunLoop();

// Leaves the loop and drops the work that has not run, for a library that is being unloaded. Main thread, when no
// other thread of the library is left.
void DetachFromRunLoop();

// Runs `work` on a later pass of the loop, never inside this call, and in the order of the calls. Any thread.
void PerformOnMainThread(std::function<void()> work);

// Calls a function once, after a delay. Destroying the timer cancels it, and is allowed from inside the
// function. Main thread.
class Timer {
public:
    Timer(std::chrono::milliseconds delay, std::function<void()> onFire);
    ~Timer();

private:
    struct Source;
    std::unique_ptr<Source> m_source;
};

} // namespace platform
