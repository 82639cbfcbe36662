/*
 * Checks when reference-counted objects die, how autorelease pools and threads end, and what
 * failed checks and the log report. Most lifetime tests use an object that runs a function as it
 * is destroyed; the fixture makes it append an id to a list, so the order of deaths can be
 * compared. The log tests send the global log to a file and match its text.
 */
#include "FoundationTest.h"

#include "base/Checks.h"
#include "base/IKZAllocator.h"
#include "data/IKZMutableString.h"
#include "thread/IKZThread.h"

#include <functional>
#include <thread>

namespace kzfoundation::tests {
namespace {

class Mortal final : public IKZType {
public:
    explicit Mortal(std::function<void()> onDeath) : m_onDeath(std::move(onDeath)) {}
    // Destructors are noexcept by default, and a throw would end the program before Release could
    // report it.
    ~Mortal() noexcept(false) override { m_onDeath(); }

private:
    std::function<void()> m_onDeath;
};

class ObjectTest : public FoundationTest {
protected:
    KZRef<Mortal> NewMortal(int id)
    {
        return MakeRef<Mortal>([this, id] { m_deaths.push_back(id); });
    }

    std::vector<int> m_deaths;
};

TEST_F(ObjectTest, AssigningKeepsTheOldObjectUntilThePoolDrains)
{
    {
        const AutoReleasePoolScope pool;
        KZRef ref = NewMortal(1);
        const KZRef other = NewMortal(2);
        ref = other;
        EXPECT_EQ(RetainCount(other), 2);
        ref = NewMortal(3);
        ref = NewMortal(4);
        ref.Reset();
        // Assigning from another reference left object 1 to the pool, but 3 and 4 die at once,
        // through assignment from a temporary and Reset. At the end of the block other goes first,
        // taking 2, and then the pool, taking 1.
        EXPECT_THAT(m_deaths, ElementsAre(3, 4));
    }
    EXPECT_THAT(m_deaths, ElementsAre(3, 4, 2, 1));
}

TEST_F(ObjectTest, StaticObjectsAreNotCounted)
{
    "text"_kz->Release();
    // A literal reports the fixed count 666, whatever releases came before.
    EXPECT_EQ("text"_kz->AutoRelease()->RetainCount(), 666);
    EXPECT_EQ(RetainCount(nullptr), 0);
}

TEST_F(ObjectTest, APoolDrainsInnerPoolsFirstAndThenItsNewestChunk)
{
    IKZAutoReleasePool* outer = IKZAutoReleasePool::Push();
    for (int id = 1; id <= 128; ++id)
        NewMortal(id).AutoRelease();
    // This one adds a new object to the pool while it drains, and that object must be released as
    // well.
    MakeAutoReleased<Mortal>([this] { NewMortal(-1).AutoRelease(); });
    IKZAutoReleasePool::Push();
    NewMortal(0).AutoRelease();
    // The inner pool was not popped, so popping the outer one drains it first. Object 128 lies in
    // the newest chunk and dies before 1; within a chunk the order is that of adding.
    outer->Pop();

    ASSERT_EQ(m_deaths.size(), 130u);
    EXPECT_THAT(std::vector(m_deaths.begin(), m_deaths.begin() + 5), ElementsAre(0, 128, -1, 1, 2));
}

TEST_F(ObjectTest, AThreadWithoutAPoolLeaksButAnIdlePoolCollects)
{
    CaptureLog();
    std::thread([&] {
        // With no pool in place the autorelease does nothing but log, so the explicit Release is
        // what destroys object 1.
        NewMortal(1).AutoRelease()->Release();
        IKZAutoReleasePool* outermost = IKZAutoReleasePool::Push();
        outermost->Pop();
        // The popped pool is still there and takes object 2 without a log line; the object dies by
        // the time the thread has ended.
        NewMortal(2).AutoRelease();
        EXPECT_THAT(m_deaths, ElementsAre(1));
        EXPECT_EQ(IKZAutoReleasePool::Push(), outermost);
        IKZAutoReleasePool::Push();
    }).join();

    EXPECT_THAT(m_deaths, ElementsAre(1, 2));
    EXPECT_THAT(LogText(), EndsWith("Mortal autoreleased with no pool in place - just leaking\n"));
    EXPECT_EQ(std::ranges::count(LogText(), '\n'), 1);
}

TEST_F(ObjectTest, ADestructorMayAskForTheThreadThatIsEnding)
{
    KZRef<IKZThread> first;
    KZRef<IKZThread> last;
    std::thread([&] {
        IKZAutoReleasePool::Push();
        first = IKZThread::Current();
        // Runs as the ending thread drains its pool. Since first still holds the earlier thread
        // object, the new one cannot reuse its address, and comparing the two is meaningful.
        MakeAutoReleased<Mortal>([&] { last = IKZThread::Current(); });
    }).join();

    EXPECT_NE(last, first) << "the thread no longer keeps that one alive";
    EXPECT_EQ(last->RetainCount(), 1);
}

TEST_F(ObjectTest, AnExceptionFromADestructorIsFatal)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    // The temporary reference goes at once, so the destructor throws inside Release. The
    // parentheses are escaped because the message is a regular expression.
    EXPECT_DEATH(MakeRef<Mortal>([] { KZIllegalState::Throw("last words"); }),
                 "FATAL Fatal error in void kzfoundation::IKZType::Release\\(\\)\n.*KZIllegalState: last words");
}

TEST_F(ObjectTest, ChecksNameWhatWasWrong)
{
    // The index named is the end of the range, 5 + 3 = 8, unless the start is already outside, as
    // 7 is. A negative length gives 1 - 1 = 0.
    EXPECT_THROWS(CheckRange({5, 3}, 6), KZOutOfRange, "Index out of bounds 8  [0:6]");
    EXPECT_THROWS(CheckRange({7, 3}, 6), KZOutOfRange, "Index out of bounds 7  [0:6]");
    EXPECT_THROWS(CheckRange({1, -1}, 6), KZOutOfRange, "Index out of bounds 0  [0:6]");
    EXPECT_THROWS(CheckBuffer(nullptr, 1), KZNullPtr, "");
    EXPECT_THROWS(CheckBuffer("", -1), KZIllegalArgument, "length < 0");
    EXPECT_THROWS(KZDynamicCast<IKZString>(IKZList::EmptyList()), KZBadCast,
                  "Cannot cast <kzfoundation::data::List> to <kzfoundation::data::IKZString>");
    EXPECT_THROWS(IKZAllocator::VMAlloc()->Reallocate(nullptr, 1), KZUnsupportedOperation,
                  "virtual void* kzfoundation::base::VMAlloc::Reallocate(void*, size_t)");
}

TEST_F(ObjectTest, AnExceptionLogsItsOwnCopyOfTheMessageAndItsTrace)
{
    CaptureLog();
    IKZMutableString* message = IKZMutableString::Create("100%"_kz);
    const KZIllegalArgument exception(message);
    // Clearing the original shows that the exception kept its own text. The bare % must come out
    // as it is, not be taken for a format.
    message->Clear();
    exception.Log(IKZLog::kWarn);
    EXPECT_THAT(LogText(), testing::ContainsRegex("WARN  kzfoundation::base::KZIllegalArgument: 100%\nTrace: .*0x"));
}

TEST_F(ObjectTest, TheLogFiltersByLevelAndMarksOnlyAnEmptyFile)
{
    CaptureLog();
    const std::string longText(5000, 'x');
    LogDebug("hidden");
    LogInfo("%s %@", longText, IKZString::Create("é"));
    // Opens the same file again, this time keeping what is there: the first line stays and no
    // second mark is written.
    IKZLog::SetLog(IKZLog::Create(PathOf("log"), true));
    IKZLog::GetLog()->SetLevel(IKZLog::kOff);
    LogFatal("hidden");
    EXPECT_THAT(Text(IKZLog::GetLog()), EndsWith(" { level = OFF }"));
    IKZLog::GetLog()->SetLevel(IKZLog::kAll);
    // A string object is logged as it stands, so %d is not expanded.
    Log(IKZLog::kTrace, "%d"_kz);

    const std::string stamp = "[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} : ";
    EXPECT_THAT(LogText(), testing::MatchesRegex("\xEF\xBB\xBF" + stamp + "INFO  x+ é\n" + stamp + "TRACE %d\n"));
    // The x+ above would match a shortened text too, so the full 5000 characters are looked for
    // separately.
    EXPECT_THAT(LogText(), HasSubstr(longText));
}

} // namespace
} // namespace kzfoundation::tests
