#pragma once

#include "core/Foundation.h"
#include "platform/Task.h"

#include <chrono>
#include <functional>

namespace vora::services::ui::html {

// Waits on a thread of its own for an engine process to end, and reports it on the main thread.
class HtmlEngineMonitor {
public:
    // The task must outlive the monitor. `onExit` may delete the monitor.
    HtmlEngineMonitor(const platform::Task& engine, std::function<void()> onExit);
    // Kills the engine if it still runs.
    ~HtmlEngineMonitor();

    // From now on the engine's end is not reported, even if it has already come.
    void cancel() { m_onExit.reset(); }
    void WaitForExit(std::chrono::duration<double> limit) { m_thread->Join(limit.count()); }

private:
    const platform::Task& m_engine;
    std::shared_ptr<std::function<void()>> m_onExit;
    KZRef<IKZThread> m_thread;
};

} // namespace vora::services::ui::html
