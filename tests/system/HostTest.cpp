/*
 * Runs the C host, and a second host that unloads the library, as separate programs, and judges
 * them by exit code, output, log and the files they leave. The fixture prepares a root with the
 * staged service folder, one extension and no display, which the programs inherit through the
 * environment. A test that needs a damaged installation alters this root before it starts the
 * program. The numbers expected in the output are those that the host's modes print.
 */
#include "support/ChildProcess.h"
#include "support/ExtensionFolder.h"
#include "support/PreferenceFiles.h"
#include "support/Process.h"

#include <csignal>
#include <gmock/gmock.h>
#include <numeric>
#include <sstream>

namespace {

using namespace testing;
using namespace test;

struct CHost : Test {
    CHost()
    {
        for (const char* entry : {"lib", "player", "StageManager"})
            root.Install(entry);
        // Tour expects exactly this id and menu name to be reported during set-up.
        InstallExtension(root, {.id = "ext", .menu = "Extension"});
    }

    std::string Log() const { return ReadFile(root.LogFolder() / "vora4-TestHost.log"); }

    TestRoot root;
    ScopedVariable noX11{"DISPLAY", std::nullopt};
    ScopedVariable noWayland{"WAYLAND_DISPLAY", std::nullopt};
};

TEST_F(CHost, GoesThroughTheWholeInterfaceWithoutADisplay)
{
    WriteFile(root.Path() / "page.html", "<html/>");
    WriteFile(root.Path() / "Tools.1_2_3_4.zbn", "");
    const Outcome tour = RunProgram({C_HOST, "tour", root.Path() / "page.html", root.Path() / "Tools.1_2_3_4.zbn"});
    EXPECT_EQ(tour.exitCode, 0);
    EXPECT_EQ(tour.output, "");
    EXPECT_EQ(Log(), "");
}

TEST_F(CHost, AHundredCyclesWithEventsPendingLeaveNothingBehind)
{
    const Outcome cycles = RunProgram({C_HOST, "cycles"});
    EXPECT_EQ(cycles.exitCode, 0) << cycles.output;
    EXPECT_EQ(Log(), "");
}

// The numbers of the events that a peer has printed with that name.
std::vector<int> Heard(const Process& peer, const std::string& name)
{
    std::vector<int> numbers;
    std::istringstream output(peer.Output());
    // Reading by words skips the padding of the events. For the name "running-a", the word
    // "running-a7" gives 7.
    for (std::string word; output >> word;)
        if (word.starts_with(name))
            numbers.push_back(std::stoi(word.substr(name.size())));
    return numbers;
}

// Each of the two sends far more than a socket holds.
void ExpectExchange(Process& a, Process& b, const std::string& round)
{
    // Must agree with the 300 in the commands and the 299 awaited below.
    constexpr int kCount = 300;
    std::vector<int> inOrder(kCount);
    std::iota(inOrder.begin(), inOrder.end(), 0);
    // Both peers are told to send before either is waited for, so the traffic runs both ways at
    // once.
    a.Send(round + "-a 300 4000\n");
    b.Send(round + "-b 300 4000\n");
    for (const Process* peer : {&a, &b}) {
        for (const std::string& name : {round + "-a", round + "-b"}) {
            ASSERT_TRUE(peer->WaitForOutput(name + "299")) << name;
            // Compares the full list, so a lost, repeated or reordered event fails, even though
            // only the last one was awaited.
            EXPECT_EQ(Heard(*peer, name), inOrder) << name;
        }
    }
}

TEST_F(CHost, TwoProcessesExchangeEventsInOrderWhateverBecomesOfAThird)
{
    Process a({C_HOST, "peer"}), b({C_HOST, "peer"}), third({C_HOST, "peer"});
    // A peer that hears itself is registered.
    for (auto [peer, name] : {std::pair{&a, "a"}, {&b, "b"}, {&third, "c"}}) {
        peer->Send(std::string("hello-") + name + " 1 1\n");
        ASSERT_TRUE(peer->WaitForOutput(std::string("hello-") + name + "0")) << peer->Output();
    }
    ExpectExchange(a, b, "running");
    EXPECT_TRUE(third.WaitForOutput("running-a299"));
    // A stopped process keeps its socket open but reads nothing, so what is sent to it piles up.
    // The other two must not be held up by that.
    third.Signal(SIGSTOP);
    ExpectExchange(a, b, "stopped");
    // SIGKILL ends even a stopped process and gives it no chance to clean up, so the others have
    // to cope with what it leaves.
    third.Signal(SIGKILL);
    ExpectExchange(a, b, "killed");
    EXPECT_EQ(a.Wait(), 0) << a.Output();
    EXPECT_EQ(b.Wait(), 0) << b.Output();
    EXPECT_EQ(Log(), "");
}

TEST_F(CHost, EndingWithoutTerminateIsHarmless)
{
    const Outcome outcome = RunProgram({C_HOST, "abandon"});
    EXPECT_EQ(outcome.exitCode, 0);
    // Abandon prints both answers and checks neither, so they have to be compared here.
    EXPECT_EQ(outcome.output, "setup 0\nload 24\n");
}

TEST_F(CHost, TheExitShutsDownTheSetUpThatIsLiveWhicheverThreadSetUpBefore)
{
    const Outcome outcome = RunProgram({C_HOST, "after-another-thread"});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
    // is_empty throws if the folder is not there, so this also shows that the events folder was
    // made.
    EXPECT_TRUE(fs::is_empty(root.Home() / "Library/Caches/Orvel/QEXServiceManager4/events"));
    EXPECT_EQ(Log(), "");
}

TEST_F(CHost, AnExitFromInsideSetUpLeavesNoSocketBehind)
{
    const Outcome outcome = RunProgram({C_HOST, "leave-in-setup"});
    // 7 comes from LeaveWhenRegistering once the socket exists; a wait that ran out would give 1.
    EXPECT_EQ(outcome.exitCode, 7) << outcome.output;
    EXPECT_TRUE(fs::is_empty(root.Home() / "Library/Caches/Orvel/QEXServiceManager4/events"));
    EXPECT_THAT(Log(), Not(HasSubstr(" : ERROR ")));
}

TEST_F(CHost, AHostThatUnloadsTheLibraryAfterTerminatingHasItGoneAndLoadsItAfresh)
{
    // What the library keeps for the life of the process, such as its table of literals, is out of the leak checker's
    // sight once the library has gone.
    const ScopedVariable unseen("LSAN_OPTIONS", "detect_leaks=0");
    const Outcome outcome = RunProgram({UNLOADING_HOST, HARBEX_LIBRARY});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
    EXPECT_TRUE(fs::is_empty(root.Home() / "Library/Caches/Orvel/QEXServiceManager4/events"));
    EXPECT_EQ(Log(), "");
}

TEST_F(CHost, ALibraryWithoutItsExitHelperSaysThatItStaysLoaded)
{
    const ScopedVariable unseen("LSAN_OPTIONS", "detect_leaks=0");
    const fs::path alone = root.Path() / "alone/libHarbex.so";
    fs::create_directory(alone.parent_path());
    // Copies the library alone, so its helper is not found beside it.
    fs::copy_file(HARBEX_LIBRARY, alone);
    const Outcome outcome = RunProgram({UNLOADING_HOST, alone, "without-helper"});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
    EXPECT_THAT(Log(), HasSubstr(" : ERROR libHarbexAtExit.so is missing beside " + alone.string() + ": "));
}

TEST_F(CHost, AMissingLauncherFailsTheSetup)
{
    // Removes only the link that Install made; the staged folder behind it stays whole for other
    // tests.
    fs::remove(root.SystemServiceFolder() / "lib");
    const Outcome outcome = RunProgram({C_HOST, "abandon"});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.output, "setup 40\nload 38\n");
    EXPECT_THAT(Log(), HasSubstr("VORA is not installed"));
}

// Neither the log nor anything else can be made there, and standard error says so once, whatever else fails.
TEST_F(CHost, AHomeWhereNothingCanBeWrittenIsSaidOnceOnStandardError)
{
    // Keeps read and execute permission, so that the iteration can still enter each folder. It
    // does not visit the home itself, which therefore follows separately.
    for (const auto& entry : fs::recursive_directory_iterator(root.Home()))
        if (entry.is_directory())
            fs::permissions(entry, fs::perms::owner_read | fs::perms::owner_exec);
    fs::permissions(root.Home(), fs::perms::owner_read | fs::perms::owner_exec);
    // Permission bits do not stop root, so the host has to run as another user for the writes to
    // fail.
    AsOrdinaryUser(root.Path(), [&] {
        const Outcome outcome = RunProgram({C_HOST, "abandon"});
        EXPECT_EQ(outcome.exitCode, 0);
        // The pattern must match the whole output, so a second complaint would fail the test.
        EXPECT_THAT(outcome.output,
                    MatchesRegex("[-0-9: ]{22}ERROR Harbex cannot write its log " + root.LogFolder().string() +
                                 "/vora4-TestHost\\.log, and loses its lines until it can: [^\n]*<13: "
                                 "Permission denied>\n"
                                 "setup 0\nload 24\n"));
    });
    EXPECT_FALSE(fs::exists(root.LogFolder()));
}

TEST_F(CHost, DamagedPreferencesAndAnUnwritableLogFolderChangeNothing)
{
    WriteFile(UserPreferences(root), "bplist00\xff\xff damaged");
    WritePreferences(AdminPreferences(root), "<key>LogLevel</key><string>6</string>");
    // A file in the folder's place stops root too.
    WriteFile(root.LogFolder(), "");
    const Outcome outcome = RunProgram({C_HOST, "abandon"});
    EXPECT_EQ(outcome.exitCode, 0);
    // Only the end is compared, since complaints about the log may come before it.
    EXPECT_THAT(outcome.output, EndsWith("setup 0\nload 24\n"));
}

} // namespace
