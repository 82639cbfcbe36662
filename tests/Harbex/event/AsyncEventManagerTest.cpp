/*
 * Checks the queue that runs tasks on the main loop: posting returns before the task runs, a task
 * that throws harms no other, and termination neither drops a task already posted nor leaks one
 * that comes later. Tasks wrap functions that record what happened, and RunPending gives the loop
 * its turn.
 */
#include "IAsyncEventManager.h"

#include "support/TestHost.h"
#include "support/Wait.h"

#include <gmock/gmock.h>

namespace vora::internal {
namespace {

using testing::ElementsAre;

class Task : public ITask {
public:
    explicit Task(std::function<void()> work) : m_work(std::move(work)) {}
    void Execute() override { m_work(); }

private:
    std::function<void()> m_work;
};

TEST(AsyncEventManager, TasksThatThrowAreLoggedAndStopNoOther)
{
    test::TestHost host;
    ASSERT_EQ(host.SetUp(), 0);
    auto* queue = host.Get<IAsyncEventManager>();
    const KZRef<IKZMutableList> autoreleased = IKZMutableList::CreateRef();
    int countInNextTask = 0;

    queue->PostMessage(MakeRef<Task>([&] {
        // The temporary copy hands one extra reference to the current autorelease pool. The count
        // is back to 1 in the third task only if the pool was drained after this task, although it
        // threw.
        KZRef(autoreleased).AutoRelease();
        // The message itself contains "%s", so logging it as a format instead of an argument would
        // garble it or read an argument that is not there.
        KZIllegalState::Throw("%s", "100%s");
    }));
    queue->PostMessage(MakeRef<Task>([] { throw 1; }));
    queue->PostMessage(MakeRef<Task>([&] { countInNextTask = autoreleased->RetainCount(); }));
    EXPECT_EQ(countInNextTask, 0);

    test::RunPending();
    EXPECT_EQ(countInNextTask, 1);
    EXPECT_THAT(host.Errors(), ElementsAre("Received Exception in AsyncEventHandler: 100%s",
                                           "Received Exception in AsyncEventHandler"));
}

TEST(AsyncEventManager, ATaskPostedBeforeTerminationRunsAndOnePostedAfterIsFreed)
{
    test::TestHost host;
    ASSERT_EQ(host.SetUp(), 0);
    // The reference keeps the queue alive past Terminate, so that it can still be posted to.
    const KZRef queue = host.Get<IAsyncEventManager>();
    int runs = 0;
    const auto task = MakeRef<Task>([&] { ++runs; });

    EXPECT_TRUE(queue->PostMessage(task));
    host.Terminate();
    EXPECT_TRUE(queue->PostMessage(task));
    test::RunPending();
    EXPECT_EQ(runs, 1);
    // Only the test's own reference is left, so the queue has let go of both the task it ran and
    // the one it did not.
    EXPECT_EQ(task->RetainCount(), 1);
}

} // namespace
} // namespace vora::internal
