/*
 * Checks monitors, thread objects and what happens when a thread ends. Start turns a function into
 * a runnable and gives it to a new thread, and Join both waits for it and makes its writes visible
 * to the test. KZSynchronized locks by address, so plain local variables serve as the monitored
 * objects.
 */
#include "FoundationTest.h"

#include "thread/IKZThread.h"

#include <functional>
#include <thread>

namespace kzfoundation::tests {
namespace {

using ThreadTest = FoundationTest;

class Work final : public IKZRunnable {
public:
    explicit Work(std::function<void()> work) : m_work(std::move(work)) {}
    void Run() override { m_work(); }

private:
    std::function<void()> m_work;
};

// The thread runs without a separate start call; callers go straight on to Join.
IKZThread* Start(std::function<void()> work)
{
    return IKZThread::Create(MakeRef<Work>(std::move(work)));
}

TEST_F(ThreadTest, MonitorsExcludeOneAnotherPerObject)
{
    int counters[3] = {};
    IKZString* shared = IKZString::Create("shared");
    std::vector<IKZThread*> threads;
    threads.reserve(6);
    for (int i = 0; i < 6; ++i) {
        threads.push_back(Start([&] {
            for (int round = 0; round < 3000; ++round) {
                int& counter = counters[round % 3];
                const KZSynchronized outer(&counter);
                // The reference is taken and dropped by six threads at once, and the count of 1 at
                // the end shows that no change was lost. Equal hashes add 1 to the counter.
                counter += KZRef(shared)->Hash() == IKZString::Literal("shared")->Hash();
                // The thread already holds this monitor, so entering it again must not block.
                const KZSynchronized inner(&counter);
                ++counter;
            }
        }));
    }
    std::ranges::for_each(threads, [](IKZThread* thread) { thread->Join(); });
    // Six threads give each counter 1000 rounds, and each round adds 2: 6 * 1000 * 2.
    EXPECT_THAT(counters, testing::Each(12000));
    EXPECT_EQ(shared->RetainCount(), 1);
}

TEST_F(ThreadTest, WaitingLetsGoOfEveryEntryAndTakesThemBack)
{
    int stage = 0;
    IKZThread* thread = nullptr;
    {
        KZSynchronized outer(&stage);
        {
            KZSynchronized inner(&stage);
            // Both waits end without a notification, the second because its deadline has already
            // passed.
            EXPECT_FALSE(inner.WaitFor(0.001) || inner.WaitUntil(CurrentTime() - 1));
            thread = Start([&] {
                KZSynchronized lock(&stage);
                stage = 1;
                lock.NotifyAll();
                while (stage != 2)
                    lock.Wait();
                stage = 3;
            });
            // The new thread can enter only if waiting gives up both entries. The huge timeout
            // must not overflow into one that has already run out.
            while (stage != 1)
                ASSERT_TRUE(inner.WaitFor(1e300));
            stage = 2;
            inner.NotifyAll();
        }
        // The thread has been notified but cannot return from Wait while the outer entry is held,
        // so stage stays 2.
        thread->Join(0.05);
        EXPECT_TRUE(thread->IsAlive());
        EXPECT_EQ(stage, 2);
    }
    thread->Join();
    EXPECT_EQ(stage, 3);
    EXPECT_FALSE(KZSynchronized(nullptr).WaitFor(1000));
}

TEST_F(ThreadTest, AThreadKnowsItselfAndSurvivesItsRunnablesException)
{
    CaptureLog();
    IKZThread* seen = nullptr;
    const KZRef work = MakeRef<Work>([&] {
        seen = IKZThread::Current();
        // A thread that joins itself must return, or it would wait for its own end.
        seen->Join();
        seen->Properties()->Put("key"_kz, "value"_kz);
    });
    IKZThread* small = IKZThread::Create(work, "small"_kz, 1000);
    small->Join();
    EXPECT_EQ(seen, small);
    // The entry put in by the thread is gone once it has ended.
    EXPECT_EQ(small->Properties()->Count(), 0);
    EXPECT_THROWS(small->GetPriority(), KZSysError, HasSubstr("No such process"));

    Start([] {
        IKZThread::Current()->SetName("named"_kz);
        KZIllegalState::Throw("ours");
    })->Join();
    Start([] { throw std::runtime_error("theirs"); })->Join();
    // Both exceptions stop at the thread's edge and are logged, the second under a generated name.
    EXPECT_THAT(LogText(), testing::ContainsRegex("ERROR IKZException in thread \"named\"\n.*KZIllegalState: ours\n.*"
                                                  "ERROR std::exception in thread \"KZThread-[0-9]+\": theirs\n"));
}

TEST_F(ThreadTest, ForeignThreadsAreAdoptedUntilTheyEnd)
{
    EXPECT_EQ(Text(IKZThread::Current()->GetName()), "Main");
    IKZThread::Current()->SetPriority(1);
    // Under the usual Linux scheduling policy 0 is the only priority, so 1 is accepted but reads
    // back as 0.
    EXPECT_EQ(IKZThread::Current()->GetPriority(), 0);
    EXPECT_THROWS(IKZThread::Current()->SetPriority(1.5), KZIllegalArgument, "Bad priority: 1.500000");

    KZRef<IKZThread> adopted;
    std::thread([&] { adopted = IKZThread::Current(); }).join();
    EXPECT_FALSE(adopted->IsAlive());
    // Only the reference held here remains, so the ended thread has let go of its object.
    EXPECT_EQ(adopted->RetainCount(), 1);
}

} // namespace
} // namespace kzfoundation::tests
