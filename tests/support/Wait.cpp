/*
 * Turns GLib's default main context by hand, so that a test can let callbacks arrive while it
 * waits, and guards work that might block on a named pipe.
 */
#include "support/Wait.h"

#include <fcntl.h>
#include <future>
#include <glib.h>
#include <thread>
#include <unistd.h>

namespace test {

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        if (!g_main_context_iteration(nullptr, false))
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void RunLoopUntil(const std::function<bool()>& isDone)
{
    while (!isDone())
        g_main_context_iteration(nullptr, true);
}

void RunPending()
{
    while (g_main_context_iteration(nullptr, false)) {
    }
}

bool EndsWithoutWaitingFor(const std::filesystem::path& pipe, const std::function<void()>& work)
{
    std::promise<void> ended;
    std::future<bool> inTime = std::async(std::launch::async, [&pipe, done = ended.get_future()] {
        if (done.wait_for(kPatience) == std::future_status::ready)
            return true;
        // A reader, kept until the work is over, takes what it writes; a writer that goes at once ends what it reads.
        const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        // Opening for writing without blocking fails unless a reader exists, so the reader above
        // comes first.
        close(open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
        done.wait();
        close(reader);
        return false;
    });
    try {
        work();
    } catch (...) {
        // The future's destructor waits for the helper thread, which waits for this promise.
        // Without the value here, an exception after the patience has run out would hang the test.
        ended.set_value();
        throw;
    }
    ended.set_value();
    return inTime.get();
}

} // namespace test
