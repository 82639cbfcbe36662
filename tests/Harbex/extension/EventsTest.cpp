/*
 * Dispatches events through the library's public call and checks what follows: an extension that
 * named the event in startOn is started and has the event kept for it, or a check for extension
 * updates begins. Both fixtures deliver through the same helper, which also runs the pending work,
 * and then judge by the log, the stored preferences or the calls that the scripted launcher
 * recorded. The library has to be started before the first delivery.
 */
#include "ExtensionTest.h"

#include "commands/CmdCheckStartOnEvent.h"
#include "core/Preferences.h"
#include "extension/IExtensionLoadService.h"
#include "support/PreferenceFiles.h"
#include "support/ScriptedLauncher.h"
#include "support/Wait.h"

namespace vora::extension::tests {
namespace {

// A failed dispatch ends only this function; the test that called it goes on.
void Deliver(const char* type, const char* data = "")
{
    const HarbexEvent event{type, HarbexEventScope_Application, "TestHost", "sender", data};
    ASSERT_EQ(HarbexDispatchEvent(&event), 0);
    test::RunPending();
}

class StartOnTest : public ExtensionTest {
protected:
    // Asking takes the events away, so a test has to compare all events of an id in one go. Each
    // becomes one line of type, scope, app, sender and data, such as "one 1 TestHost sender
    // first".
    Texts TakeEvents(const char* id) const
    {
        auto* command = commands::CmdCheckStartOnEvent::Command(m_host.Context(), String(id));
        EXPECT_EQ(command->Execute(), HarbexErrorCode_success);
        Texts events;
        for (auto* event : Each<harbex::application::UndispatchedEvent>(command->GetEvents())) {
            events.push_back(Text(IKZString::Format("%@ %d %@ %@ %@", event->type, event->scope, event->appId,
                                                    event->extensionId, event->data)));
        }
        return events;
    }
};

TEST_F(StartOnTest, LoadsWhatWaitsForAnEventAndKeepsTheEventForIt)
{
    Install({.id = "waiting", .startOn = {"one", "two"}});
    Install({.id = "running", .startOn = {"one"}});
    Install({.id = "other", .startOn = {"never"}});
    Start();
    // Set by hand, so that event "one" finds this extension loaded already and nothing is kept for
    // it.
    m_host.Record("running")->loaded = true;

    // The folder is not signed, so the load fails and the second event tries again.
    Deliver("one", "first");
    // No extension names this type, so it must not turn up between the two kept events.
    Deliver("unrelated");
    Deliver("two", "second");
    EXPECT_THAT(TakeLog(), testing::AllOf(HasSubstr("Starting extension 'waiting' on event 'two'"),
                                          HasSubstr("Return value of HarbexLoadExtension call")));
    EXPECT_THAT(TakeEvents("waiting"), ElementsAre("one 1 TestHost sender first", "two 1 TestHost sender second"));
    // "waiting" is asked a second time here and must be empty, because the first call took its
    // events.
    for (const char* id : {"waiting", "running", "other"})
        EXPECT_THAT(TakeEvents(id), IsEmpty()) << id;
}

class UpdateTest : public ExtensionTest {
protected:
    void SetUp() override
    {
        Start();
        // Seconds since the epoch, as std::time counts them: 1000 is so long ago that a check is
        // due at an interval of 3600.
        SetLastTqsUpdateCheck("1000");
        SetLastTqsETag("old");
        SetHarbexPreference(HarbexPreference::UserTqsManifestBaseUrl, "https://updates.example");
    }

    // m_launcher belongs to the derived class and is destroyed before m_host, so the library is
    // shut down while the launcher still exists.
    void TearDown() override { m_host.Terminate(); }

    // Whether a check was started, in which case this waits until its end writes `ending` to the log.
    bool Check(int64_t interval, std::string_view ending = "New extension were installed")
    {
        SetHarbexPreference(HarbexPreference::UserTqsUpdateCheckInterval, std::to_string(interval));
        // Drops what was logged earlier, so that the ending of a former check cannot pass for the
        // end of this one.
        TakeLog();
        Deliver(event::EVENT_TYPE_VORA_CHECK_TQS_UPDATE);
        m_log = TakeLog();
        // Without the starting message the wait is skipped. The log is appended piece by piece,
        // since TakeLog hands out each part once and the ending may arrive in a later part. An
        // ending that does not come in time also gives false.
        return m_log.find("Performing an check for extension updates against 'https://updates.example'") !=
                   m_log.npos &&
               test::WaitUntil([&] { return (m_log += TakeLog()).find(ending) != m_log.npos; });
    }

    std::string m_log;

    test::ScriptedLauncher m_launcher{m_host.root};
};

TEST_F(UpdateTest, ChecksWhenDueAndKeepsTheLastEntityTag)
{
    m_launcher.On("CheckForUpdates", {0, "new"});
    const int64_t before = std::time(nullptr);
    EXPECT_TRUE(Check(3600));
    EXPECT_THAT(m_launcher.Calls("CheckForUpdates"),
                ElementsAre(testing::IsSupersetOf({"TestHost", "https://updates.example", "old"})));
    EXPECT_EQ(GetLastTqsETag(), "new");
    EXPECT_GE(GetLastTqsUpdateCheck(), before);

    EXPECT_FALSE(Check(3600));
    // Adding this interval to the time of the last check would overflow, and it still has to count
    // as not due.
    EXPECT_FALSE(Check(std::numeric_limits<int64_t>::max()));

    SetLastTqsUpdateCheck("1000");
    // An empty tag in a successful answer must leave "new" in place.
    m_launcher.On("CheckForUpdates", {0, ""});
    EXPECT_TRUE(Check(3600));
    EXPECT_EQ(GetLastTqsETag(), "new");
}

TEST_F(UpdateTest, AFailedCheckSaysSoAndNotThatExtensionsWereInstalled)
{
    m_launcher.On("CheckForUpdates", {7, "No update feed is available"});
    EXPECT_TRUE(Check(3600, "The check for extension updates failed with 7: No update feed is available"));
    EXPECT_THAT(m_log, testing::Not(HasSubstr("New extension were installed")));
    EXPECT_EQ(GetLastTqsETag(), "old");
}

TEST_F(UpdateTest, NeedsTheAdministratorsLeaveAndAnAddress)
{
    const fs::path online = test::AdminPreferences(m_host.root, "com.orvel.OrvelOnlineHelp");
    test::WritePreferences(online, "<key>OrvelOnlineDefault</key><string>0</string>");
    EXPECT_FALSE(Check(1));
    // Without the administrator's leave the time stays at 1000, whereas the missing address below
    // moves it on although no check is launched.
    EXPECT_EQ(GetLastTqsUpdateCheck(), 1000);

    fs::remove(online);
    SetHarbexPreference(HarbexPreference::UserTqsManifestBaseUrl, "");
    EXPECT_FALSE(Check(1));
    EXPECT_GT(GetLastTqsUpdateCheck(), 1000);
    EXPECT_THAT(m_launcher.Calls("CheckForUpdates"), IsEmpty());
    EXPECT_THAT(m_host.Errors(), IsEmpty());
}

} // namespace
} // namespace vora::extension::tests
