/*
 * Launches real programs and judges them by the files they write and by their entries in /proc. A
 * process is to end with its Task and also with the thread that launched it.
 */
#include "platform/Task.h"

#include "platform/Descriptor.h"
#include "support/Files.h"
#include "support/Wait.h"

#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <thread>

namespace platform {
namespace {

test::fs::path ProcessFolder(pid_t id)
{
    return "/proc/" + std::to_string(id);
}

TEST(Task, PassesArgumentsAsTheyAreAndNoDescriptorOfTheHost)
{
    const test::TempFolder folder;
    const Descriptor inheritable(fcntl(STDERR_FILENO, F_DUPFD, 100));
    // The output path becomes $0, and printf repeats its format for each later argument. If
    // descriptor 100 got through, nothing is written.
    const std::string script = R"(test -e /proc/$$/fd/100 || printf '[%s]' "$@" > "$0")";
    Task::Launch("/bin/sh", {"-c", script, folder / "out", "a b", "", "$(x);"})->WaitUntilExit();
    EXPECT_EQ(test::ReadFile(folder / "out"), "[a b][][$(x);]");

    EXPECT_FALSE(Task::Launch(folder / "out", {}));
    EXPECT_FALSE(Task::Launch(folder / "missing", {}));
}

TEST(Task, EndsWithItsObjectEvenWhenStopped)
{
    auto task = Task::Launch("/bin/sleep", {"1000"});
    const pid_t id = task->Id();
    // A stopped process leaves SIGTERM pending, whereas SIGKILL ends it at once.
    kill(id, SIGSTOP);
    task.reset();
    EXPECT_FALSE(exists(ProcessFolder(id)));
}

TEST(Task, EndsWithWhoeverLaunchedIt)
{
    std::unique_ptr<Task> task;
    std::thread([&] { task = Task::Launch("/bin/sleep", {"1000"}); }).join();
    // The Task has not collected the ended child yet, so it stays visible as a zombie.
    EXPECT_TRUE(test::WaitUntil(
        [&] { return test::ReadFile(ProcessFolder(task->Id()) / "status").find("zombie") != std::string::npos; }));
}

} // namespace
} // namespace platform
