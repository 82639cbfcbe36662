#include "AtExit.h"

#include <atomic>

namespace {

// A thread's object with a destructor keeps the library that holds its code loaded until the thread ends. That is
// why it lives here, in a library that stays loaded anyway, and not in the one that it serves.
struct RunAtEnd {
    void (*work)() = nullptr;
    ~RunAtEnd();
};

// The object of the thread that asked last, while its work is still to run. Only that thread's end runs it: a thread
// that asked earlier may outlive the one that asked since, and its end must leave their work alone.
std::atomic<RunAtEnd*> s_armed{nullptr};

RunAtEnd::~RunAtEnd()
{
    RunAtEnd* self = this;
    if (s_armed.compare_exchange_strong(self, nullptr))
        work();
}

} // namespace

void HarbexRunAtThreadEnd(void (*work)())
{
    if (!work) {
        s_armed = nullptr;
        return;
    }
    // Only this thread reads its own object's work, at its end.
    thread_local RunAtEnd atEnd;
    atEnd.work = work;
    s_armed = &atEnd;
}
