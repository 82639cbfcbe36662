#include "AtExit.h"

#include <atomic>

namespace {

std::atomic<void (*)()> s_work{nullptr};

// A thread's object with a destructor keeps the library that holds its code loaded until the thread ends. That is
// why it lives here, in a library that stays loaded anyway, and not in the one that it serves.
struct RunAtEnd {
    ~RunAtEnd()
    {
        if (void (*work)() = s_work.exchange(nullptr))
            work();
    }
};

} // namespace

void HarbexRunAtThreadEnd(void (*work)())
{
    s_work = work;
    if (work) {
        [[maybe_unused]] thread_local const RunAtEnd atEnd;
    }
}
