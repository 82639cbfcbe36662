#include "services/IDYServiceManager.h"

#include "ScriptedHost.h"
#include "support/Wait.h"

#include <future>
#include <latch>
#include <sys/stat.h>
#include <thread>

namespace vora::services::dyi {
namespace {

using namespace servicemgr::api;
using namespace testing;
using test::ScriptedLauncher;
using test::WaitUntil;

class UpdateListener : public ICheckForUpdatesListener {
public:
    void OnCheckForUpdates(IKZString* serviceId, IKZString* token, const UpdateExtensionsData& result) override
    {
        // The entity tag, the status and its message.
        answers.push_back(ToUTF8(IKZString::Format("%@ %@ %s/%d/%s", serviceId, token, result.eTag, result.statusCode,
                                                   result.statusMessage)));
    }

    std::vector<std::string> answers;
};

class LauncherLinkTest : public test::ScriptedHost {
protected:
    IDYServiceManager* Service() { return m_host.Get<IDYServiceManager>(); }
    std::string Check()
    {
        const AutoReleasePoolScope pool;
        return ToUTF8(Service()->CheckForUpdates("App"_kz, "url"_kz, "old"_kz, m_listener));
    }

    bool WaitForCall(const char* function)
    {
        return WaitUntil([&] { return !m_launcher.Calls(function).empty(); });
    }

    // Starts a check that stays inside the launcher until m_release is set.
    void StartBlockedCheck()
    {
        m_launcher.On("CheckForUpdates", [released = m_release.get_future().share()](const Texts&) {
            released.wait();
            return ScriptedLauncher::Answer{0, "new"};
        });
        Check();
        ASSERT_TRUE(WaitForCall("CheckForUpdates"));
    }

    KZRef<UpdateListener> m_listener = MakeRef<UpdateListener>();
    std::promise<void> m_release;
};

TEST_F(LauncherLinkTest, AGlobalEventSentRightAfterSetUpComesBack)
{
    m_launcher.On("RegisterForEvents", [](const Texts&) {
        // Gives a dispatch that does not wait for the registration the time to overtake it.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return ScriptedLauncher::Answer();
    });
    ASSERT_EQ(m_host.SetUp(), 0);
    m_host.Listen("type");
    const HarbexEvent event{"type", HarbexEventScope_Global, "app", nullptr, "data"};

    EXPECT_EQ(HarbexDispatchEvent(&event), 0);
    test::RunPending();
    EXPECT_THAT(m_host.events, ElementsAre(FieldsAre("type", HarbexEventScope_Global, "app", "", "data")));
    EXPECT_THAT(m_launcher.Calls("DispatchEvent"),
                ElementsAre(Texts{"com.orvel.vora.harbex", "type", "0", "app", "", "data"}));

    m_launcher.On("DispatchEvent", {5, "refused"});
    EXPECT_EQ(HarbexDispatchEvent(&event), 1);
}

TEST_F(LauncherLinkTest, AnEventThatFailedIsLoggedAsAWarningWithWhatTheLauncherSaysAndNotThrownAtTheLauncher)
{
    ASSERT_EQ(m_host.SetUp(), 0);
    m_host.Listen("type");
    m_launcher.Emit("type", "lost", "");
    m_launcher.Emit("type", "lost", "Missed 3 events of the process 12-34");
    m_launcher.Emit("type", "sound");
    test::RunPending();

    EXPECT_THAT(m_host.events, ElementsAre(Field(&test::TestHost::Event::data, "sound")));
    EXPECT_THAT(m_host.Errors(), IsEmpty());
    EXPECT_THAT(m_host.Log(), ContainsRegex("WARN[^\n]*A fatal internal error occured\n"));
    EXPECT_THAT(m_host.Log(),
                ContainsRegex("WARN[^\n]*A fatal internal error occured: Missed 3 events of the process 12-34"));
}

TEST_F(LauncherLinkTest, EventsStillWaitingForTheMainThreadGoBackBeforeTheLauncherIsUnloaded)
{
    ASSERT_EQ(m_host.SetUp(), 0);
    m_host.Listen("type");
    m_launcher.Emit("type", "late");
    m_host.Terminate();
    EXPECT_THAT(m_launcher.Calls("Unload"), SizeIs(1));

    // Its task still runs, or is freed, and the record must not go to a launcher that is no longer there.
    test::RunPending();
    EXPECT_THAT(m_host.events, IsEmpty());
}

TEST_F(LauncherLinkTest, ARefusedRegistrationIsLoggedAndSetUpGoesOn)
{
    m_launcher.On("RegisterForEvents", {5, "refused"});
    ASSERT_EQ(m_host.SetUp(), 0);
    m_host.Terminate();
    EXPECT_THAT(m_host.Log(), HasSubstr("General exception occurd in IDYServiceManager::RegisterForEvents"));
}

TEST_F(LauncherLinkTest, ALauncherThatCannotBeLoadedFailsEachCallUntilItIsRepaired)
{
    const std::string path = GetLibraryPath(ServiceManagerLauncherVersion::Current);
    test::fs::rename(path, path + ".good");
    EXPECT_THROW(IServiceManagerAPI::Create(ServiceManagerLauncherVersion::Current), std::runtime_error);
    test::WriteFile(path, "no library");
    ASSERT_EQ(m_host.SetUp(), 0);

    const auto disconnect = [this] { Service()->YDMDisconnect("a"_kz, "b"_kz); };
    EXPECT_EQ(FailureOf(disconnect), "40 VORA Lib resolve error. Function not found:  YDMDisconnect");
    Check();
    EXPECT_TRUE(WaitUntil([this] {
        return m_host.Log().find("Std exception occurred in IDYServiceManager::IAsyncCall") != std::string::npos;
    }));
    EXPECT_THAT(m_listener->answers, IsEmpty());

    test::fs::remove(path);
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    std::string failure;
    EXPECT_TRUE(test::EndsWithoutWaitingFor(path, [&] { failure = FailureOf(disconnect); }));
    EXPECT_EQ(failure, "40 VORA Lib resolve error. Function not found:  YDMDisconnect");

    test::fs::remove(path);
    test::fs::rename(path + ".good", path);
    EXPECT_EQ(FailureOf(disconnect), "no failure");
}

TEST_F(LauncherLinkTest, ThreadsMayOpenTheLauncherTogetherAndItIsClosedOnce)
{
    const auto link = IServiceManagerAPI::Create(ServiceManagerLauncherVersion::Current);
    std::latch start(4);
    std::vector<std::jthread> threads;
    threads.reserve(4);
    for (int index = 0; index < 4; ++index) {
        threads.emplace_back([&] {
            start.arrive_and_wait();
            link->YDMDisconnect("a", "b");
        });
    }
    threads.clear();
    link->Terminate();
    link->Terminate();

    EXPECT_THAT(m_launcher.Calls("YDMDisconnect"), SizeIs(4));
    EXPECT_THAT(m_launcher.Calls("Terminate2"), SizeIs(1));
    EXPECT_THAT(m_launcher.Calls("Unload"), SizeIs(1));
}

TEST_F(LauncherLinkTest, UpdateChecksAnswerUnderTheirOwnTokens)
{
    m_launcher.On("CheckForUpdates", {7, "stale"});
    ASSERT_EQ(m_host.SetUp(), 0);
    const std::string first = Check(), second = Check();

    ASSERT_TRUE(WaitUntil([this] { return m_listener->answers.size() == 2; }));
    EXPECT_EQ(std::stoi(second), std::stoi(first) + 1);
    EXPECT_THAT(m_listener->answers, UnorderedElementsAre("App " + first + " /7/stale", "App " + second + " /7/stale"));
    EXPECT_THAT(m_launcher.Calls("CheckForUpdates"), testing::Each(Texts{"App", "url", "old"}));
    EXPECT_EQ(FailureOf([this] { Service()->CheckForUpdates("App"_kz, nullptr, nullptr, m_listener); }),
              "40 General exception occurd in IDYServiceManager::CheckForUpdates");
}

TEST_F(LauncherLinkTest, ShutdownWaitsForACheckWhoseAnswerThenReachesNobody)
{
    ASSERT_EQ(m_host.SetUp(), 0);
    StartBlockedCheck();
    m_launcher.On("Terminate2", [this](const Texts&) {
        m_release.set_value();
        return ScriptedLauncher::Answer();
    });
    m_host.Terminate();
    EXPECT_THAT(m_launcher.Calls("Unload"), SizeIs(1));

    test::RunPending();
    EXPECT_THAT(m_listener->answers, IsEmpty());
    EXPECT_THAT(m_host.Errors(), IsEmpty());
}

TEST_F(LauncherLinkTest, ShutdownGivesUpOnAStuckCheckButLeavesTheLauncherLoadedUnderIt)
{
    ASSERT_EQ(m_host.SetUp(), 0);
    StartBlockedCheck();
    m_host.Terminate();
    EXPECT_THAT(m_host.Errors(), ElementsAre(HasSubstr("Timeout occured during wait for service shutdown")));
    EXPECT_THAT(m_launcher.Calls("Unload"), IsEmpty());

    // The late check must not end the launcher for the next set-up either.
    ASSERT_EQ(m_host.SetUp(), 0);
    m_release.set_value();
    EXPECT_TRUE(WaitUntil([this] { return m_listener->RetainCount() == 1; }));
    EXPECT_THAT(m_launcher.Calls("Terminate2"), SizeIs(1));
    EXPECT_THAT(m_listener->answers, IsEmpty());
}

} // namespace
} // namespace vora::services::dyi
