#include "platform/RunLoop.h"

#include "base/FreeWith.h"
#include "base/IKZAutoReleasePool.h"
#include "base/KZException.h"
#include "util/IKZLog.h"

#include <deque>
#include <glib.h>
#include <mutex>

namespace platform {
namespace {

using Work = std::function<void()>;
using SourceHandle = kzfoundation::base::Owned<GSource, g_source_unref>;

// No exception may travel into the host's loop.
void Run(Work work)
{
    const kzfoundation::base::AutoReleasePoolScope pool;
    try {
        // What the work has captured goes with it, while the pool is still open.
        std::exchange(work, nullptr)();
    } catch (const kzfoundation::base::IKZException& exception) {
        kzfoundation::util::LogError("Exception in the main run loop: %@", exception.GetMessage());
    } catch (...) {
        kzfoundation::util::LogError("Exception in the main run loop");
    }
}

// One source serves all waiting work: the loop looks at each of its sources on every pass, so a source for
// each item would make the cost of an item grow with the backlog.
class WorkQueue {
public:
    // Never destroyed while the library is loaded, because other threads may still add to it while the process exits.
    static WorkQueue& Shared()
    {
        static WorkQueue& s_queue = *new WorkQueue;
        return s_queue;
    }

    // The loop would otherwise go on calling code that is no longer there.
    ~WorkQueue()
    {
        // What goes with the waiting work may add more.
        for (std::unique_lock lock(m_mutex); !m_waiting.empty(); lock.lock()) {
            std::deque<Work> waiting = std::exchange(m_waiting, {});
            lock.unlock();
        }
        g_source_destroy(m_source);
        g_source_unref(m_source);
    }

    void Add(Work work)
    {
        std::unique_lock lock(m_mutex);
        const bool wasEmpty = m_waiting.empty();
        m_waiting.push_back(std::move(work));
        lock.unlock();
        if (wasEmpty)
            g_main_context_wakeup(nullptr);
    }

private:
    WorkQueue()
    {
        static GSourceFuncs s_functions{
            .prepare = [](GSource*, gint*) -> gboolean { return Shared().Count() > 0; },
            .check = [](GSource*) -> gboolean { return Shared().Count() > 0; },
            .dispatch = [](GSource*, GSourceFunc, gpointer) -> gboolean { return Shared().RunWaiting(); },
        };
        m_source = g_source_new(&s_functions, sizeof(GSource));
        g_source_set_can_recurse(m_source, true);
        g_source_attach(m_source, nullptr);
    }

    size_t Count()
    {
        const std::lock_guard lock(m_mutex);
        return m_waiting.size();
    }

    Work Take()
    {
        const std::lock_guard lock(m_mutex);
        if (m_waiting.empty())
            return {};
        Work work = std::move(m_waiting.front());
        m_waiting.pop_front();
        return work;
    }

    // Items are taken one at a time so that a nested loop carries on with the next. What is added meanwhile
    // waits for the next pass, which gives the host's own sources their turn.
    gboolean RunWaiting()
    {
        for (size_t count = Count(); count > 0; --count) {
            if (Work work = Take())
                Run(std::move(work));
        }
        return G_SOURCE_CONTINUE;
    }

    GSource* m_source;
    std::mutex m_mutex;
    std::deque<Work> m_waiting;
};

} // namespace

void AttachToRunLoop()
{
    WorkQueue::Shared();
}

void DetachFromRunLoop()
{
    delete &WorkQueue::Shared();
}

void PerformOnMainThread(Work work)
{
    WorkQueue::Shared().Add(std::move(work));
}

struct Timer::Source {
    static gboolean Fire(gpointer self)
    {
        // Moved out, because the function may destroy its own timer.
        Run(std::move(static_cast<Source*>(self)->onFire));
        return G_SOURCE_REMOVE;
    }

    SourceHandle handle;
    Work onFire;
};

Timer::Timer(std::chrono::milliseconds delay, Work onFire)
    : m_source(new Source{SourceHandle(g_timeout_source_new(delay.count())), std::move(onFire)})
{
    g_source_set_callback(m_source->handle.get(), Source::Fire, m_source.get(), nullptr);
    g_source_attach(m_source->handle.get(), nullptr);
}

Timer::~Timer()
{
    g_source_destroy(m_source->handle.get());
}

} // namespace platform
