/*
 * Checks when the log file is made, what it contains and how logging copes when the file cannot be
 * written. Each host runs in a child process and the parent reads the files afterwards, so a test
 * can follow several runs in the same folder. The TestRoot of each test supplies that folder, and
 * the level decides which lines pass.
 */
#include "core/Logging.h"

#include "support/ChildProcess.h"
#include "support/TestRoot.h"
#include "support/Wait.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vora {
namespace {

using namespace test;
using testing::MatchesRegex;

// A process has one log file for good, so each run of a host is a child. What it writes on standard error must match.
void RunHost(const char* name, IKZLog::Level level, const std::function<void()>& work, const char* standardError = "^$")
{
    const auto run = [&] {
        const AutoReleasePoolScope pool;
        StartLogging(name);
        SetLogLevel(level);
        work();
        // Leaves without running exit handlers or destructors that the child inherited from the
        // test program. Lines must therefore have reached the file by the time each log call
        // returns.
        _exit(0);
    };
    // Standard error is matched against the pattern, whose default ^$ demands silence.
    EXPECT_EXIT(run(), testing::ExitedWithCode(0), standardError);
}

// The same at the level ERROR, in a child in which expectations hold and whose user any mode can shut out.
void RunHostAsOrdinaryUser(const TestRoot& root, const std::function<void()>& work)
{
    AsOrdinaryUser(root.Path(), [&] {
        const AutoReleasePoolScope pool;
        StartLogging("Host");
        work();
    });
}

TEST(Logging, TheFileIsMadeByTheFirstLineThatPassesAndEachRunStartsAnew)
{
    const TestRoot root;
    // At kOff even an error is dropped, and at kError an info line is. Neither may create so much
    // as the folder.
    RunHost("Host", IKZLog::kOff, [] { LogError("unheard"); });
    RunHost("Host", IKZLog::kError, [] { LogInfo("unheard"); });
    EXPECT_FALSE(fs::exists(root.LogFolder()));

    RunHost("Host", IKZLog::kAll, [] { LogDebug("an earlier run"); });
    RunHost("Host", IKZLog::kError, [] {
        // A second start in the same process must not switch files; the count of entries at the
        // end confirms it.
        StartLogging("Other");
        LogError("first");
        LogWarn("unheard");
        SetLogLevel(IKZLog::kWarn);
        // The text must be logged literally, with %s not taken as a format.
        kzfoundation::util::Log(IKZLog::kWarn, "100%s"_kz);
    });
    // The earlier run's line is gone because the new run begins the file afresh. The two INFO
    // lines are a header written in spite of the level kError, with the level as it was when the
    // file was opened. The 22 characters before each level are the time stamp.
    EXPECT_THAT(ReadFile(root.LogFolder() / "vora4-Host.log"),
                MatchesRegex("\xEF\xBB\xBF"
                             "[-0-9: ]{22}INFO  Harbex version : 4\\.0\\.2\\.35\n"
                             "[-0-9: ]{22}INFO  LogLevel : 1\n"
                             "[-0-9: ]{22}ERROR first\n"
                             "[-0-9: ]{22}WARN  100%s\n"));
    EXPECT_EQ(CountEntries(root.LogFolder()), 1);
}

TEST(Logging, NoHostNameLeadsOutOfTheFolder)
{
    const TestRoot root;
    // With this folder in place, a/../../b would be a path that resolves, leading out of the log
    // folder. Without it the name would fail anyway and prove nothing.
    fs::create_directories(root.LogFolder() / "vora4-a");
    for (const char* name : {"a/../../b", static_cast<const char*>(nullptr)})
        RunHost(name, IKZLog::kError, [] { LogError("line"); });

    EXPECT_TRUE(fs::exists(root.LogFolder() / "vora4-a_.._.._b.log"));
    EXPECT_TRUE(fs::exists(root.LogFolder() / "vora4-NONAME.log"));
    // Nothing may have been created beside the log folder.
    EXPECT_EQ(CountEntries(root.LogFolder().parent_path()), 1);
}

// Standard error hears of it once, so that a log that is never written is not a silent one.
TEST(Logging, ALineThatCannotBeWrittenIsDroppedAndTheNextTriesAgain)
{
    const TestRoot root;
    // A plain file where the folder belongs makes mkdir fail with 17. The 511 in the message is
    // mode 0777 in decimal.
    WriteFile(root.LogFolder(), "a file in the way");
    const std::string said = "^[-0-9: ]{22}ERROR Harbex cannot write its log " + root.LogFolder().string() +
                             "/vora4-Host\\.log, and loses its lines until it can: mkdir\\('" +
                             root.LogFolder().string() + "', 511\\) failed <17: File exists>\n$";
    RunHost(
        "Host", IKZLog::kError,
        [&] {
            LogError("dropped");
            // The second lost line adds nothing to standard error, since the pattern allows one
            // message from start to end.
            LogError("dropped too");
            // With the obstacle gone, the next line creates the folder and the file, header
            // included. Dropped lines are not made up for.
            fs::remove(root.LogFolder());
            LogError("kept");
        },
        said.c_str());
    EXPECT_THAT(ReadFile(root.LogFolder() / "vora4-Host.log"),
                MatchesRegex(".*LogLevel : 1\n[-0-9: ]{22}ERROR kept\n"));
}

TEST(Logging, APipeInTheFilesPlaceNeitherHoldsUpTheLineNorTakesIt)
{
    const TestRoot root;
    const fs::path file = root.LogFolder() / "vora4-Host.log";
    fs::create_directories(root.LogFolder());
    // Opening a pipe for writing normally blocks until somebody reads it, which would stall the
    // host in a log call.
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    RunHostAsOrdinaryUser(root, [&] {
        EXPECT_TRUE(EndsWithoutWaitingFor(file, [] { LogError("without a reader"); }));
        const int reader = open(file.c_str(), O_RDONLY | O_NONBLOCK);
        LogError("with a reader");
        char byte;
        // Zero means end of file: no byte was written and no writer holds the pipe open. A line
        // sent into it would give 1, and a writer still connected would give -1.
        EXPECT_EQ(read(reader, &byte, 1), 0);
        close(reader);

        fs::remove(file);
        LogError("kept");
    });
    EXPECT_THAT(ReadFile(file), MatchesRegex(".*LogLevel : 1\n[-0-9: ]{22}ERROR kept\n"));
}

TEST(Logging, AFolderThatMayNotBeWrittenGetsNoFileUntilItMay)
{
    const TestRoot root;
    fs::create_directories(root.LogFolder());
    // The folder can be listed and entered, but no file can be created in it. The superuser would
    // not be stopped by this mode, hence the ordinary user.
    fs::permissions(root.LogFolder(), fs::perms::owner_read | fs::perms::owner_exec);
    RunHostAsOrdinaryUser(root, [&] {
        LogError("dropped");
        EXPECT_FALSE(fs::exists(root.LogFolder() / "vora4-Host.log"));
        fs::permissions(root.LogFolder(), fs::perms::owner_all);
        LogError("kept");
    });
    EXPECT_THAT(ReadFile(root.LogFolder() / "vora4-Host.log"),
                MatchesRegex(".*LogLevel : 1\n[-0-9: ]{22}ERROR kept\n"));
}

} // namespace
} // namespace vora
