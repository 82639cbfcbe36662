/*
 * Checks debug sessions, in which a StartDebug event names the manifest of an unsigned extension
 * and a StopDebug event removes that extension again. StartData writes the extension and builds
 * the event's data; the tests dispatch the events themselves or have another process send them.
 * Starting and cleaning up go on after an event is dispatched, so the tests wait for a result or
 * run what is pending before they check.
 */
#include "PlayerTest.h"

#include "support/Process.h"

namespace test {
namespace {

constexpr char kStartType[] = "com.orvel.vora.events.StartDebug";
constexpr char kStopType[] = "com.orvel.vora.events.StopDebug";
constexpr char kStopData[] = "<stopDebug><appId>TestHost</appId></stopDebug>";

class DebugSessionTest : public PlayerTest {
protected:
    // For the unsigned extension "draft".
    std::string StartData(const std::string& script = "")
    {
        // The manifest lies in a folder of the test's own, outside the installed extensions, and
        // must exist as long as the session needs it.
        const fs::path manifest = WriteExtension(m_folder.Path(), {.id = "draft", .type = "Modeless"}, script);
        return "<startDebug><appId>TestHost</appId><bundles><bundle manifestLocation='" + manifest.string() +
               "'/></bundles><startExtensionIds><id>draft</id></startExtensionIds></startDebug>";
    }

private:
    TempFolder m_folder;
};

TEST_F(DebugSessionTest, AnotherProcessStartsAnUnsignedExtensionAndRemovesIt)
{
    Install({.id = "installed"});
    Start({"installed"});
    // Once a global event has come back, the launcher is listening.
    const HarbexEvent probe{"answer", HarbexEventScope_Global, "TestHost"};
    ASSERT_EQ(HarbexDispatchEvent(&probe), 0);
    ASSERT_TRUE(WaitUntil([&] { return !host.events.empty(); }));

    ASSERT_EQ(RunProgram({LAUNCHER_PEER, "Tool", kStartType, StartData()}).exitCode, 0);
    ASSERT_TRUE(display.WaitForWindow("draft"));
    EXPECT_EQ(Ask("draft", "Harbex.getPendingStageManagerId(id)"), "STAGE_MANAGER_1");

    ASSERT_EQ(RunProgram({LAUNCHER_PEER, "Tool", kStopType, kStopData}).exitCode, 0);
    EXPECT_TRUE(WaitUntil([&] { return !host.Calls("EngineDisposed").empty() && !display.FindWindow("draft"); }));
    EXPECT_EQ(host.Record("draft"), nullptr);
    EXPECT_EQ(Ask("installed", "stage.visible"), "true");
    // One engine, that of "draft": the installed extension keeps its own.
    EXPECT_EQ(host.Calls("EngineDisposed").size(), 1u);
    EXPECT_THAT(host.Errors(), IsEmpty());
}

TEST_F(DebugSessionTest, TheCleanUpOfOneSessionSparesTheNext)
{
    Start();
    // Nothing pending runs between the three events, so the first session's clean-up meets a
    // second extension with the same id and must not take it for its own.
    Dispatch(kStartType, StartData());
    Dispatch(kStopType, kStopData);
    Dispatch(kStartType, StartData());
    RunPending();
    EXPECT_EQ(Ask("draft", "stage.visible"), "true");
    EXPECT_THAT(host.Calls("EngineDisposed"), IsEmpty());
}

TEST_F(DebugSessionTest, AScriptErrorStaysOnTheStage)
{
    Start();
    Dispatch(kStartType, StartData("missing();"));
    ASSERT_TRUE(display.WaitForWindow("draft"));
    // The text names the file and line as well as the error.
    EXPECT_THAT(Ask("draft", "stage.text"), testing::ContainsRegex("missing is not defined.*main.zbn:[0-9]+"));
}

TEST_F(DebugSessionTest, AStageManagerKeepsItsIdWhileANewerOneStarts)
{
    Install({.id = "installed"});
    Start();
    // Unloaded while "draft" starts, and loaded again afterwards. If the newer one took over its
    // stage manager id, the two could clash.
    HarbexUnloadExtension("installed");
    Dispatch(kStartType, StartData());
    RunPending();
    EXPECT_EQ(HarbexLoadExtension("installed"), HarbexErrorCode_success);
    EXPECT_TRUE(IsLoaded("installed") && IsLoaded("draft"));
}

TEST_F(DebugSessionTest, TheHostMayTerminateWhileASessionIsStillStarting)
{
    Start();
    std::string data = StartData("Object.assign(extension.openStage('ModalDialog'), {title: 'Wait'}).activate();");
    // Lists "draft" twice, so a second start is still waiting while the dialog of the first is
    // open.
    data.insert(data.find("<id>"), "<id>draft</id>");
    std::optional<HarbexErrorCode> result;
    // Arranged before the dispatch, because the start runs into the modal dialog. The empty
    // optional tells "not yet terminated" from success.
    Later([&] { return display.FindWindow("Wait").has_value(); }, [&] { result = host.Terminate(); });
    Dispatch(kStartType, data);
    ASSERT_TRUE(WaitUntil([&] { return result.has_value(); }));
    EXPECT_EQ(result, HarbexErrorCode_success);
    // The only complaint is of the second start, which came too late.
    EXPECT_THAT(host.Errors(), ElementsAre(HasSubstr("DispatchGlobalEventTask")));
}

TEST_F(DebugSessionTest, ThePlayerMayGoWhileItsScriptIsInsideACall)
{
    // Stops the session from inside the script's own call and waits until the engine is gone. The
    // answer "late" then returns to a player that no longer exists.
    host.onEvalScript = [&](auto&, auto&) {
        Dispatch(kStopType, kStopData);
        EXPECT_TRUE(WaitUntil([&] { return !host.Calls("EngineDisposed").empty(); }));
        return "late";
    };
    Start();
    Dispatch(kStartType, StartData("player.later(() => Harbex.evalScript(id, 'wait'));"));
    EXPECT_TRUE(WaitUntil([&] { return !host.Calls("EngineDisposed").empty(); }));
    EXPECT_EQ(host.Record("draft"), nullptr);
}

} // namespace
} // namespace test
