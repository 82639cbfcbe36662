/*
 * Drives loading, unloading and engine failures of HTML extensions through the library's public
 * calls, with a shell script in place of the engine. The script never connects; it only appends
 * its process id and arguments to "started", so the tests learn from that file how often and how
 * an engine was run, and can look up or kill the process. HtmlService installs the script and
 * signs an extension; each test then calls Start before it loads anything. HtmlEndpoint adds an
 * endpoint served over an in-process link, so that requests of a page can be made as plain calls.
 */
#include "HtmlHost.h"
#include "core/Preferences.h"
#include "support/IgnoredChildren.h"
#include "support/SignedPackage.h"
#include "support/Wait.h"
#include "ui/html/HarbexHtmlIpcServerEndpoint.h"
#include "ui/html/IHtmlExtension.h"

#include <csignal>
#include <gmock/gmock.h>
#include <iterator>
#include <set>

namespace vora::services::ui::html {
namespace {

namespace Server = html_engine::Server;
using testing::_;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using Words = std::vector<std::string>;

class HtmlService : public testing::Test {
protected:
    HtmlService() { m_host.InstallSilentEngine(m_folder); }

    // The folder is signed before SetUp and before any load, so files added to it later no longer
    // match the signature. A failed ASSERT here returns from Start only, not from the test that
    // called it.
    void Start()
    {
        test::SignFolder(test::InstallExtension(m_host.root, {.id = "a", .type = "Modeless"}));
        ASSERT_EQ(m_host.SetUp(), HarbexErrorCode_success);
    }

    // Waits for that many engines to have started, and answers the process id and the arguments of the last one.
    Words AwaitEngine(int number = 1) const
    {
        // Counts the lines written since the engine was installed, not since the last call, so a
        // test that has already seen one engine waits for 2. The match is exact: one engine too
        // many fails it as well.
        std::string lines;
        EXPECT_TRUE(test::WaitUntil([&] {
            lines = test::ReadFile(m_folder / "started");
            return std::ranges::count(lines, '\n') == number;
        }));
        // Takes the last line by searching for a newline from just before the final one. With "12
        // x\n34 y\n" the search starts at index 8, finds the newline at 4 and leaves "34 y\n".
        // With a single line nothing is found, and npos + 1 wraps to 0, which keeps the whole
        // text.
        std::istringstream line(lines.substr(lines.rfind('\n', lines.size() - 2) + 1));
        return {std::istream_iterator<std::string>(line), {}};
    }

    // Must stay declared before m_folder, whose initialiser asks the host for its folder.
    test::HtmlHost m_host;
    test::fs::path m_folder = m_host.EngineFolder();
};

TEST_F(HtmlService, StartsOneEngineForEachLoadAndEndsItEvenIfItNeverConnects)
{
    // AwaitEngine reads "started" from m_folder, so the member moves along with the engine. The
    // space in the name also tests that the location survives unsplit.
    m_folder = m_host.root.Path() / "own engine";
    m_host.InstallSilentEngine(m_folder);
    m_host.data.htmlEngineLocation = m_folder.c_str();
    Start();

    ASSERT_EQ(HarbexLoadExtension("a"), HarbexErrorCode_success);
    ASSERT_EQ(HarbexLoadExtension("a"), HarbexErrorCode_success);
    const Words first = AwaitEngine();
    const auto isUuid = testing::MatchesRegex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[0-9a-f]{4}-[0-9a-f]{12}");
    // The first word is the process id, which can't be known beforehand. Splitting at white space
    // gives seven words only because none of these arguments contains a space.
    ASSERT_THAT(first, ElementsAre(_, isUuid, isUuid, "TestHost", "12.3.4", "a", "4"));
    EXPECT_TRUE(m_host.Record("a")->loaded);
    EXPECT_THAT(m_host.Log(), HasSubstr("Extension a already loaded, activating it..."));

    EXPECT_EQ(HarbexUnloadExtension("a"), HarbexErrorCode_success);
    // There is no waiting here: by the time the unload returns, the process must have ended and
    // been reaped, since a zombie would still have its entry under /proc.
    EXPECT_FALSE(test::fs::exists("/proc/" + first[0]));
    EXPECT_FALSE(m_host.Record("a")->loaded);
    EXPECT_EQ(HarbexUnloadExtension("a"), HarbexErrorCode_extensionNotFound);

    ASSERT_EQ(HarbexLoadExtension("a"), HarbexErrorCode_success);
    const Words second = AwaitEngine(2);
    // Four distinct values mean that neither id is shared within a load or used again by the next
    // one.
    EXPECT_EQ(std::set({first[1], first[2], second[1], second[2]}).size(), 4U);
    m_host.Terminate();
    EXPECT_FALSE(test::fs::exists("/proc/" + second[0]));
    // The list is exact, so the only error is that of the second unload; terminating with a loaded
    // extension adds none.
    EXPECT_THAT(m_host.Errors(), ElementsAre("Failed to unload extension a as it is not loaded"));
}

TEST_F(HtmlService, ALoadThatCannotShowThePageFailsAndCanBeTriedAgain)
{
    Start();
    // A reference into the host's own record, so each change of the window type takes effect at
    // the next load without a new SetUp.
    HarbexExtensionData& data = m_host.Record("a")->extensionData;
    data.windowType = HarbexWindowType_Tooltip;
    EXPECT_EQ(HarbexLoadExtension("a"), HarbexErrorCode_internalError);
    // The host gives no palette.
    data.windowType = HarbexWindowType_Panel;
    EXPECT_EQ(HarbexLoadExtension("a"), HarbexErrorCode_internalError);
    data.windowType = HarbexWindowType_Modeless;
    // This removes "started" along with the engine, so the count that AwaitEngine checks below
    // begins again at zero.
    test::fs::remove_all(m_folder);
    EXPECT_EQ(HarbexLoadExtension("a"), HarbexErrorCode_internalError);
    EXPECT_THAT(m_host.Errors(), testing::Contains("Unable to find QEXHtmlEngine.app"));
    EXPECT_FALSE(m_host.Record("a")->loaded);

    m_host.InstallSilentEngine(m_folder);
    EXPECT_EQ(HarbexLoadExtension("a"), HarbexErrorCode_success);
    AwaitEngine();
}

TEST_F(HtmlService, ChecksTheSignatureOnEveryLoadUnlessTheExtensionIsExempt)
{
    Start();
    Service& record = *m_host.Record("a");
    // Unloads whatever the result was, because a load of an extension that is still loaded would
    // merely activate it and tell nothing about the signature.
    const auto loadOnce = [] {
        const HarbexErrorCode result = HarbexLoadExtension("a");
        HarbexUnloadExtension("a");
        return result;
    };
    EXPECT_EQ(loadOnce(), HarbexErrorCode_success);
    test::WriteFile(record.basePath + "/added.js", "");
    // Each round sees the load refused before it sets its flag. In the second round that also
    // shows that the first flag, now cleared, has no lasting effect.
    for (bool* exemption : {&record.debug, &record.pluginExtension}) {
        EXPECT_EQ(loadOnce(), HarbexErrorCode_invalidSignature);
        *exemption = true;
        EXPECT_EQ(loadOnce(), HarbexErrorCode_success);
        *exemption = false;
    }
    // Comes last, when both flags are false again, so that only the preference can explain the
    // success.
    SetHarbexPreference(HarbexPreference::PlayerDebugMode, "1");
    EXPECT_EQ(loadOnce(), HarbexErrorCode_success);
}

TEST_F(HtmlService, AnExtensionThatOutlivesItsEngineGetsANewOneAtTheNextLoad)
{
    m_host.data.unloadPolicy = HarbexExtensionUnloadPolicy_Never;
    Start();
    ASSERT_EQ(HarbexLoadExtension("a"), HarbexErrorCode_success);
    // The first word of the line is the process id. SIGKILL gives the engine no chance to say
    // goodbye, so the host has to notice the exit by itself.
    kill(std::stoi(AwaitEngine().at(0)), SIGKILL);
    ASSERT_TRUE(test::WaitUntil([&] { return !m_host.Errors().empty(); }));
    // The error speaks of unloading, yet under this policy the record stays loaded although its
    // engine is gone.
    EXPECT_TRUE(m_host.Record("a")->loaded);

    EXPECT_EQ(HarbexLoadExtension("a"), HarbexErrorCode_success);
    // A second line in "started" shows that the load ran a new engine instead of activating the
    // dead one.
    AwaitEngine(2);
    EXPECT_THAT(m_host.Errors(), ElementsAre("QEXHtmlEngine exits, unload extension"));
}

TEST_F(HtmlService, AHostThatIgnoresItsChildrenStillSeesEachEngineEnd)
{
    Start();
    // Named so that it lasts until the end of the test and covers both ways for an engine to end:
    // killed from outside, and stopped by an unload.
    const test::IgnoredChildren ignored;
    ASSERT_EQ(HarbexLoadExtension("a"), HarbexErrorCode_success);
    kill(std::stoi(AwaitEngine().at(0)), SIGKILL);
    ASSERT_TRUE(test::WaitUntil([&] { return !m_host.Record("a")->loaded; }));
    EXPECT_THAT(m_host.Errors(), ElementsAre("QEXHtmlEngine exits, unload extension"));

    ASSERT_EQ(HarbexLoadExtension("a"), HarbexErrorCode_success);
    const Words second = AwaitEngine(2);
    EXPECT_EQ(HarbexUnloadExtension("a"), HarbexErrorCode_success);
    EXPECT_FALSE(test::fs::exists("/proc/" + second[0]));
}

TEST_F(HtmlService, CallsMeantForPlayerExtensionsReachNoStageManager)
{
    Start();
    ASSERT_EQ(HarbexLoadExtension("a"), HarbexErrorCode_success);
    const HarbexStateChangeData focus{HarbexGetFocus};
    // The two checks rule out one result each and leave the exact error open; what counts is that
    // no player gets allocated.
    EXPECT_NE(HarbexNotifyStateChange("a", &focus), HarbexErrorCode_unknown);
    EXPECT_NE(HarbexMenuCall("a", "item"), HarbexErrorCode_success);
    EXPECT_THAT(m_host.Calls("AllocatePlayer"), testing::IsEmpty());
}

class HtmlEndpoint : public HtmlService {
protected:
    void SetUp() override
    {
        Start();
        // Built directly from the record's data rather than through HarbexLoadExtension, so that
        // the test holds the extension and can hand it to an endpoint of its own.
        m_extension = IHtmlExtension::Create(m_host.Record("a")->extensionData, m_host.Record("a")->basePath, {},
                                             m_host.Context());
        ASSERT_EQ(m_extension->Load(), HarbexErrorCode_success);
        m_endpoint = HarbexHtmlIpcServerEndpoint::Create(*m_extension, m_host.Context(), m_link);
    }

    KZRef<IHtmlExtension> m_extension;
    std::shared_ptr<HarbexHtmlIpcServerEndpoint> m_endpoint;
    test::DirectLink m_link;
};

TEST_F(HtmlEndpoint, RefusesShortEventsAndUnknownSurfaces)
{
    m_host.Listen("t");
    // Three values are too few and raise an error at the caller, whereas four values with a bad
    // content are answered with false.
    EXPECT_THROW(m_link.Call(Server::dispatchEvent, {"t", "APPLICATION", "app"}), platform::LinkError);
    EXPECT_FALSE(m_link.Call(Server::dispatchEvent, {"t", "NOWHERE", "app", "a"}));
    // Unlike the host, a page must name an application and an extension; only the data may be left out.
    EXPECT_FALSE(m_link.Call(Server::dispatchEvent, {"t", "APPLICATION", "", "a"}));
    EXPECT_FALSE(m_link.Call(Server::dispatchEvent, {"t", "APPLICATION", "app", ""}));
    EXPECT_THAT(m_host.Errors(),
                testing::IsSupersetOf({HasSubstr("appID not specified"), HasSubstr("extensionID not specified")}));
    EXPECT_TRUE(m_link.Call(Server::dispatchEvent, {"t", "APPLICATION", "app", "a"}));
    test::RunPending();
    // Exactly one event arrives, so none of the refused ones got through. The data that was left
    // out arrives as an empty string.
    EXPECT_THAT(m_host.events, ElementsAre(testing::Field(&test::TestHost::Event::data, "")));

    // No surface has been created, so small ids must be refused just like the largest one.
    for (const uint32_t id : {0U, 1U, 99U, UINT32_MAX})
        EXPECT_THROW(m_link.Call(Server::render, id), platform::LinkError);
    EXPECT_THROW(m_link.Call(Server::clientEndpointIsAvailable), platform::LinkError);
}

TEST_F(HtmlEndpoint, OnceStoppedOnlyRemovesListeners)
{
    EXPECT_EQ(m_link.Call(Server::getExtensionDimensions), html_engine::Pair(200, 200));
    // Registered before the stop, so that there is a listener left for removeAllEventListeners to
    // remove.
    EXPECT_TRUE(m_link.Call(Server::addEventListener, "t", "callback"));
    m_endpoint->stop();

    EXPECT_EQ(m_link.Call(Server::getHostEnvironment), "junk");
    // A stopped endpoint still answers, but with a fixed 1 by 1 instead of the 200 by 200 seen
    // above.
    EXPECT_EQ(m_link.Call(Server::getExtensionDimensions), html_engine::Pair(1, 1));
    EXPECT_FALSE(m_link.Call(Server::addEventListener, "t", "other"));
    m_link.Call(Server::evalScript, "1", "id");
    EXPECT_THAT(m_host.Calls("EvalScript"), testing::IsEmpty());

    EXPECT_TRUE(m_link.Call(Server::removeAllEventListeners));
    const HarbexEvent event{"t", HarbexEventScope_Application};
    // Were the listener still registered, this event would leave its line in the log.
    HarbexDispatchEvent(&event);
    test::RunPending();
    EXPECT_THAT(m_host.Log(), Not(HasSubstr("Harbex receives event")));
}

} // namespace
} // namespace vora::services::ui::html
