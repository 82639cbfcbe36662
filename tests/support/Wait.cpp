#include "support/Wait.h"

#include <glib.h>

#include <thread>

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

} // namespace test
