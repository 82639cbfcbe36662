/*
 * Runs a piece of a test in a forked child and turns the way the child ends into a test result.
 * InChild forks, lets the child change its identity and do the work, and reports success through
 * the exit code alone; WaitFor collects that code or kills the child at its limit. AsOrdinaryUser
 * uses the same path, but hands files over beforehand, which only root can do.
 */
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <grp.h>
#include <pwd.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace test {

namespace {

struct Account {
    uid_t user;
    gid_t group;
};

Account Nobody()
{
    // Without such an account the customary number 65534 serves as both user and group.
    const passwd* entry = getpwnam("nobody");
    return entry ? Account{entry->pw_uid, entry->pw_gid} : Account{65534, 65534};
}

void GiveAway(const fs::path& folder, Account account)
{
    std::error_code error;
    // Uses lchown, so a symbolic link is itself given away and its target is left alone.
    for (auto entry = fs::recursive_directory_iterator(folder, error); !error && entry != fs::end(entry);
         entry.increment(error))
        lchown(entry->path().c_str(), account.user, account.group);
    if (error || lchown(folder.c_str(), account.user, account.group) != 0)
        throw std::runtime_error("cannot give " + folder.string() + " away");
}

// Every identity at once, the supplementary groups first, since only root may change them.
void BecomeUser(Account account)
{
    if (setgroups(0, nullptr) != 0 || setresgid(account.group, account.group, account.group) != 0 ||
        setresuid(account.user, account.user, account.user) != 0)
        throw std::runtime_error("cannot drop the privileges");
}

std::string Ending(int status)
{
    return WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                               : "exit code " + std::to_string(WEXITSTATUS(status));
}

// The child's status once it has ended, or nothing when it was still at it after `limit` and has been killed.
std::optional<int> WaitFor(pid_t child, std::optional<std::chrono::seconds> limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit.value_or(std::chrono::seconds::zero());
    int status = 0;
    for (;;) {
        // Without a limit this blocks and never returns 0, so the deadline plays no part. With one
        // it returns at once, and the loop looks again every 2 milliseconds.
        const pid_t ended = waitpid(child, &status, limit ? WNOHANG : 0);
        if (ended == child)
            return status;
        if (ended == -1 && errno != EINTR)
            throw std::runtime_error("cannot wait for the child");
        if (ended == 0 && std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            // A killed child still has to be collected, or it would stay behind as a zombie.
            while (waitpid(child, &status, 0) == -1 && errno == EINTR) {
            }
            return std::nullopt;
        }
        if (ended == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void InChild(const std::function<void()>& become, const std::function<void()>& work,
             std::optional<std::chrono::seconds> limit = std::nullopt)
{
    // Text still buffered at the fork would be printed twice, once by each process.
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        int code = 1;
        try {
            become();
            work();
            // The child inherits the results so far, so a failure recorded before the fork makes
            // it fail too.
            code = testing::Test::HasFailure() ? 1 : 0;
        } catch (const std::exception& error) {
            std::fprintf(stderr, "%s\n", error.what());
        }
        std::fflush(nullptr);
        // Skips exit handlers and static destructors, since that state is a copy of the parent's.
        // Hence the explicit flush before it.
        _exit(code);
    }
    const std::optional<int> status = WaitFor(child, limit);
    if (!status)
        ADD_FAILURE() << "The child ran out of its " << limit->count() << " seconds";
    else
        EXPECT_EQ(Ending(*status), "exit code 0");
}

} // namespace

void InChildProcess(const std::function<void()>& work, std::optional<std::chrono::seconds> limit)
{
    InChild([] {}, work, limit);
}

void AsOrdinaryUser(const fs::path& reachable, const std::function<void()>& work)
{
    if (geteuid() != 0)
        return InChildProcess(work);
    const Account nobody = Nobody();
    // Done in the parent while it is still root. The files stay with the other user afterwards.
    GiveAway(reachable, nobody);
    InChild([nobody] { BecomeUser(nobody); }, work);
}

} // namespace test
