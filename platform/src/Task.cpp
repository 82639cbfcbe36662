#include "platform/Task.h"

#include <cerrno>
#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {
namespace {

// The child of vfork shares the host's memory, so it must neither run a handler of the host nor change
// anything but `failed`.
[[noreturn]] void BecomeProgram(char* const* argv, pid_t parent, volatile bool& failed)
{
    const struct sigaction defaultAction {
    };
    for (int number = 1; number < NSIG; ++number)
        sigaction(number, &defaultAction, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);

    close_range(STDERR_FILENO + 1, ~0U, 0);
    if (setpgid(0, 0) == 0 && prctl(PR_SET_PDEATHSIG, SIGKILL) == 0 && getppid() == parent)
        execv(argv[0], argv);
    failed = true;
    _exit(127);
}

// posix_spawn cannot tie the child's life to its parent's, and fork is slow in a large host.
[[gnu::noinline]] pid_t Spawn(char* const* argv, volatile bool& failed)
{
    const pid_t parent = getpid();
    const pid_t child = vfork();
    if (child == 0)
        BecomeProgram(argv, parent, failed);
    return child;
}

// Leaves the process unreaped, so that its id cannot pass to another. False if the host has reaped it.
bool Await(pid_t id, int options)
{
    siginfo_t info{};
    int result = 0;
    do
        result = waitid(P_PID, id, &info, WEXITED | WNOWAIT | options);
    while (result != 0 && errno == EINTR);
    return result == 0;
}

} // namespace

std::unique_ptr<Task> Task::Launch(const std::string& path, const std::vector<std::string>& arguments)
{
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    volatile bool failed = false;
    const pid_t id = Spawn(argv.data(), failed);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);

    auto task = id > 0 ? std::make_unique<Task>(id) : nullptr;
    return failed ? nullptr : std::move(task);
}

Task::~Task()
{
    Kill();
    if (Await(m_id, 0))
        waitpid(m_id, nullptr, WNOHANG);
}

void Task::Kill() const
{
    if (!Await(m_id, WNOHANG))
        return;
    kill(-m_id, SIGKILL);
    // The process may have left its group.
    kill(m_id, SIGKILL);
}

void Task::WaitUntilExit() const
{
    Await(m_id, 0);
}

} // namespace platform
