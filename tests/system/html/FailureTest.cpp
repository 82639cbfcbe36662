/*
 * Puts a host through failures and checks what is left afterwards: a page changed after signing,
 * engines killed or frozen, a page busy in script, a killed host, and many loads and unloads in a
 * row. Load finds out which process serves an extension, so that a test can send a signal to that
 * one. Where processes have to disappear, their ids are collected while they still run, since a
 * process that has ended can no longer be found through its parent.
 */
#include "HostProcess.h"
#include "support/Wait.h"

#include <csignal>
#include <gmock/gmock.h>

namespace test {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

class HtmlFailure : public HostProcess {
protected:
    // Answers the extension's engine, once its page runs.
    pid_t Load(const std::string& id)
    {
        const std::vector<pid_t> before = Engines();
        EXPECT_EQ(Do("load " + id), 0);
        EXPECT_TRUE(Hears("said alpha 0.5"));
        std::vector<pid_t> engines = Engines();
        // What remains is the child that came with this load: with 100 before and 100 and 140 now,
        // 140 is left. If there is no new child, at() throws and the test fails.
        std::erase_if(engines, [&](pid_t engine) { return std::ranges::count(before, engine) > 0; });
        return engines.at(0);
    }

    bool Answers(const std::string& text) { return Do("tell " + text) == 0 && Hears("said the host ran " + text); }

    fs::path HostFolder() const { return "/proc/" + std::to_string(m_host->Id()); }
};

TEST_F(HtmlFailure, ATamperedExtensionStartsNoProcess)
{
    // Install has already signed the folder, so this write makes the page differ from what was
    // signed.
    WriteFile(Install("sample") / "index.html", "<script>alert(1)</script>");
    Start(Kind::Qt);
    EXPECT_EQ(Do("load sample"), 51);
    EXPECT_THAT(Engines(), IsEmpty());
    EXPECT_THAT(Log(), HasSubstr("Signature verification failed for extension sample: the signing library answers 50 "
                                 "QVKSIGN_ERROR_SIGNATURE_INVALID\n"));
}

TEST_F(HtmlFailure, AKilledOrFrozenEngineTakesOnlyItsOwnExtensionAlong)
{
    Install("bystander", "Panel");
    Install("victim", "ModalDialog");
    Start(Kind::Qt);
    const pid_t bystander = Load("bystander");

    for (const int signal : {SIGKILL, SIGSTOP}) {
        const pid_t victim = Load("victim");
        ASSERT_TRUE(m_display.WaitForWindow("victim"));
        std::vector<pid_t> processes = DescendantsOf(victim);
        kill(victim, signal);
        // A frozen engine is found out by the next call.
        EXPECT_EQ(Do("tell anyone"), 0);
        ASSERT_TRUE(HearsUnloaded("victim"));

        EXPECT_EQ(Engines(), std::vector{bystander});
        EXPECT_TRUE(WaitUntil([&] { return AreGone(processes) && !m_display.FindWindow("victim"); }));
        // The number makes each round's text its own, "signal 9" after SIGKILL, and by now the
        // bystander is the only extension left to echo it.
        EXPECT_TRUE(Answers("signal " + std::to_string(signal)));
    }
    EXPECT_THAT(Log(), HasSubstr("QEXHtmlEngine exits, unload extension"));
    EXPECT_THAT(Log(), Not(HasSubstr("Unable to terminate")));
    EXPECT_EQ(Quit(), 0);
}

TEST_F(HtmlFailure, APageThatIsBusyInScriptKeepsItsEngine)
{
    Install("sample");
    Start(Kind::Qt);
    Load("sample");
    const std::optional<Area> page = m_display.WaitForColor(kPageColor);
    if (!page)
        FAIL() << "The page does not show";

    ASSERT_TRUE(Do("tell work") == 0 && Hears("said working"));
    m_display.Click(page->TopLeft() + Spot{200, 10});
    EXPECT_TRUE(Hears("said click 200 10"));
    EXPECT_THAT(Log(), Not(HasSubstr("QEXHtmlEngine")));
}

TEST_F(HtmlFailure, NoProcessOutlivesAKilledHost)
{
    Install("running");
    Install("frozen");
    Start(Kind::Qt);
    Load("running");
    // A stopped process runs no code, so this engine cannot notice the host's end and leave by
    // itself.
    kill(Load("frozen"), SIGSTOP);

    const std::vector<pid_t> processes = DescendantsOf(m_host->Id());
    m_host->Signal(SIGKILL);
    EXPECT_TRUE(WaitUntil([&] { return AreGone(processes); }));
}

TEST_F(HtmlFailure, FiftyLoadsLeaveNothingBehind)
{
    Install("sample");
    Start(Kind::Qt);
    std::vector<pid_t> processes;
    int descriptors = 0;
    for (int cycle = 0; cycle <= 50; ++cycle) {
        // Unloading comes in turn while the page shows, before the engine has connected, and while the page runs
        // its first script.
        ASSERT_EQ(Do("load sample"), 0);
        // Cycle 0 waits for the script and the colour, cycle 1 for neither, cycle 2 for the script
        // alone, and cycle 3 starts over.
        ASSERT_TRUE(cycle % 3 == 1 || Hears("said alpha 0.5"));
        ASSERT_TRUE(cycle % 3 != 0 || m_display.WaitForColor(kPageColor));
        std::ranges::copy(DescendantsOf(m_host->Id()), std::back_inserter(processes));
        ASSERT_TRUE(Do("unload sample") == 0 && HearsUnloaded("sample"));
        // Counted after one full cycle, so that what the host opens once and keeps is not taken
        // for a leak.
        if (cycle == 0)
            descriptors = CountEntries(HostFolder() / "fd");
    }

    EXPECT_TRUE(WaitUntil([&] { return AreGone(processes); }));
    EXPECT_TRUE(WaitUntil([&] { return CountEntries(HostFolder() / "fd") <= descriptors; }));
    EXPECT_THAT(ReadFile(HostFolder() / "maps"), Not(HasSubstr("harbex-surface")));
    for (const auto& entry : fs::recursive_directory_iterator(SocketFolder()))
        EXPECT_TRUE(entry.is_directory()) << entry;
    EXPECT_EQ(Quit(), 0);
}

} // namespace
} // namespace test
