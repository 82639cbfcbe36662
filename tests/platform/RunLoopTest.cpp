/*
 * Checks that work posted from other threads or from within other work runs on the main thread in
 * the order it was posted, and that timers get their turn beside it. Closures go in through
 * PerformOnMainThread and run only when a test runs the loop. They refer to the test's locals, so
 * the loop has to be emptied before a test returns.
 */
#include "platform/RunLoop.h"

#include "support/Wait.h"

#include <gmock/gmock.h>
#include <numeric>
#include <optional>
#include <thread>

namespace platform {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

TEST(RunLoop, WorkOfManyThreadsWakesTheLoopAndKeepsItsOrder)
{
    std::vector<int> expected(2000);
    std::iota(expected.begin(), expected.end(), 0);
    std::vector<int> seen[4];
    size_t total = 0;
    const auto mainThread = std::this_thread::get_id();

    std::vector<std::jthread> threads;
    for (std::vector<int>& own : seen) {
        threads.emplace_back([&] {
            for (const int number : expected) {
                PerformOnMainThread([&, number] {
                    // Work on a wrong thread leaves -1, which no expected list holds. The vectors
                    // and the counter have no lock, as they count on the main thread alone.
                    own.push_back(std::this_thread::get_id() == mainThread ? number : -1);
                    ++total;
                });
            }
        });
    }
    test::RunLoopUntil([&] { return total == std::size(seen) * expected.size(); });
    EXPECT_THAT(seen, testing::Each(expected));
}

TEST(RunLoop, ANestedLoopCarriesOnWithTheWorkThatWaits)
{
    std::vector<std::string> steps;
    PerformOnMainThread([&] {
        // This lands behind the throwing closure and "waiting", so the nested loop reaches two
        // steps before "outer" is added.
        PerformOnMainThread([&] { steps.emplace_back("posted inside"); });
        test::RunLoopUntil([&] { return steps.size() == 2; });
        steps.emplace_back("outer");
    });
    PerformOnMainThread([] { throw std::runtime_error("must stop nothing"); });
    PerformOnMainThread([&] { steps.emplace_back("waiting"); });
    EXPECT_TRUE(steps.empty());

    test::RunPending();
    EXPECT_THAT(steps, ElementsAre("waiting", "posted inside", "outer"));
}

TEST(RunLoop, TimersFireDespiteEndlessWorkUnlessTheyWereDestroyed)
{
    std::optional<Timer> timer;
    std::function<void()> repost = [&] {
        if (timer)
            PerformOnMainThread(repost);
    };
    {
        const Timer destroyed(0ms, [] { ADD_FAILURE() << "a destroyed timer fired"; });
    }
    timer.emplace(5ms, [&] { timer.reset(); });
    repost();

    EXPECT_TRUE(test::WaitUntil([&] { return !timer; }));
    // One last repost may still be queued; it finds no timer and posts nothing more.
    test::RunPending();
}

} // namespace
} // namespace platform
