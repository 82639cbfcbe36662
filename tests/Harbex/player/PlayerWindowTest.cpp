#include "PlayerTest.h"

#include "support/SignedPackage.h"

namespace test {
namespace {

class PlayerWindowTest : public PlayerTest {
protected:
    // Runs `body` once the stage shows, which for a modal dialog is inside its session. Unloads "a" afterwards.
    void WhileShowing(const std::function<void(Area)>& body)
    {
        bool isDone = false;
        Later([&] { return display.FindColor(kStageColor).has_value(); },
              [&] {
                  body(display.WaitForColor(kStageColor).value());
                  HarbexUnloadExtension("a");
                  isDone = true;
              });
        EXPECT_TRUE(WaitUntil([&] { return isDone; }));
    }

    [[nodiscard]] bool WaitForNoStage() const
    {
        return WaitUntil([&] { return !display.FindColor(kStageColor); });
    }

    // Does `during` while the content's drag loop runs, and then lets go.
    void Drag(Spot from, const std::function<void()>& during)
    {
        bool isDone = false;
        host.calls.clear();
        Later([&] { return !host.Calls("RequestStateChange").empty(); },
              [&] {
                  during();
                  display.MouseUp();
                  isDone = true;
              });
        display.MouseDown(from);
        EXPECT_TRUE(WaitUntil([&] { return isDone; }));
    }
};

class WindowKindTest : public PlayerWindowTest, public testing::WithParamInterface<const char*> {};

TEST_P(WindowKindTest, OpensTakesInputAndCloses)
{
    Install({.id = "a", .type = GetParam(), .size = {{320, 240}}, .menu = "Tïtle"}, R"(
        stage.onClick = (x, y) => hear("click", x, y);
        stage.onKey = text => hear(text);
        extension.onUnload = () => Harbex.evalScript(id, "farewell");)");
    Start({"a"});
    EXPECT_TRUE(IsLoaded("a"));

    WhileShowing([&](Area area) {
        EXPECT_EQ(area.width, 320);
        EXPECT_EQ(Ask("a", "stage.title"), "Tïtle");
        display.Click(area.TopLeft() + Spot{30, 40});
        EXPECT_TRUE(Becomes("a", "stage.active", "true"));
        display.Type("xé");
        EXPECT_TRUE(Becomes("a", "heard", R"(["click 30 40","x","é"])"));
        EXPECT_EQ(HarbexUnloadExtension("a"), HarbexErrorCode_success);
    });

    EXPECT_TRUE(WaitForNoStage());
    EXPECT_FALSE(IsLoaded("a"));
    EXPECT_EQ(HarbexUnloadExtension("a"), HarbexErrorCode_internalError);
    EXPECT_THAT(host.Calls("EvalScript"), ElementsAre(HasSubstr("farewell()")));
    EXPECT_EQ(host.Calls("DisposeEvalScriptEngine").size(), 1u);
    EXPECT_THAT(host.Errors(), IsEmpty());
}

TEST_P(WindowKindTest, ContentClosesItsWindowInsideAClick)
{
    Install({.id = "a", .type = GetParam()}, "stage.onMouseDown = () => { stage.close(); stage.title = 'gone'; };");
    Start({"a"});
    WhileShowing([&](Area area) {
        display.Click(area.Center());
        EXPECT_TRUE(WaitForUnload("a"));
    });
    EXPECT_TRUE(WaitForNoStage());
    EXPECT_THAT(host.Errors(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Player, WindowKindTest, testing::Values("Panel", "Modeless", "ModalDialog"),
                         [](const auto& test) { return test.param; });

TEST_F(PlayerWindowTest, EscapeClosesOnlyAModalDialog)
{
    Install({.id = "a", .type = "ModalDialog"});
    Install({.id = "b", .type = "Modeless"}, "stage.background = 'red'; stage.onKey = key => hear(key.charCodeAt(0));");
    Start({"b"});
    ASSERT_TRUE(display.WaitForActiveWindow("b"));
    ASSERT_TRUE(Becomes("b", "stage.active", "true"));
    display.Press("Escape");
    EXPECT_TRUE(Becomes("b", "heard", R"(["27"])"));

    ASSERT_EQ(HarbexLoadExtension("a"), HarbexErrorCode_success);
    WhileShowing([&](Area) {
        EXPECT_TRUE(Becomes("a", "stage.active", "true"));
        display.Press("Escape");
        EXPECT_TRUE(WaitForUnload("a"));
    });
    EXPECT_TRUE(IsLoaded("b"));
}

TEST_F(PlayerWindowTest, AFlyoutItemReachesContentEvenWhenItEndsTheMenu)
{
    Install({.id = "a"}, R"(
        Harbex.setPanelMenu(id, `<Menu><MenuItem Label="More"><MenuItem Id="x&amp;y" Label="Tick &lt;1&gt;"/></MenuItem>
                                       <MenuItem Label="---"/><MenuItem Id="quit" Label="Quit"/></Menu>`);
        extension.addNoticeListener("HarbexFlyoutMenuClick", ({menuItemId, menuItemName}) => {
            hear(menuItemId, menuItemName);
            Harbex.updatePanelMenuItem(id, menuItemName, false, true);
            if (menuItemId === "quit")
                stage.close();
        });)");
    Start({"a"});
    ASSERT_TRUE(display.WaitForColor(kStageColor));

    palettes.Choose(display, "a", {"More", "Tick <1>"});
    EXPECT_TRUE(Becomes("a", "heard[0]", "x&y Tick <1>"));
    EXPECT_EQ(palettes.MenuOf("a"), "More [Tick <1> (disabled) (checked)], ---, Quit");

    palettes.Choose(display, "a", {"Quit"});
    EXPECT_TRUE(WaitForUnload("a"));
    EXPECT_EQ(palettes.MenuOf("a"), "");
    EXPECT_THAT(host.Errors(), IsEmpty());
}

TEST_F(PlayerWindowTest, SubWindowsComeAndGoWithoutUnloading)
{
    Install({.id = "a|b"}, R"(
        const open = (title, type) => {
            const sub = Object.assign(extension.openStage(type), {title, onClose: () => hear("closed", title)});
            sub.activate();
            return sub;
        };
        const first = open("first", "Modeless");
        const second = open("second", "Panel");)");
    Start({"a|b"});
    ASSERT_TRUE(display.WaitForWindow("first"));
    display.CloseWindow("first");
    EXPECT_TRUE(Becomes("a|b", "heard", R"(["closed first"])"));
    EXPECT_EQ(Ask("a|b", "[first.isOpen, first.visible, second.visible]"), "[false,false,true]");

    QUIBWorkspaceBeginLayout();
    QUIBWidgetChangeIsClosed(palettes.Get("a|b_sub2"), true);
    EXPECT_EQ(Ask("a|b", "second.isOpen"), "true");
    QUIBWorkspaceEndLayout();
    EXPECT_TRUE(Becomes("a|b", "heard[1]", "closed second"));

    EXPECT_EQ(Ask("a|b", "open('third', 'Panel').close(), heard[2]"), "closed third");
    EXPECT_THAT(host.Calls("GetPanel"), ElementsAre("a|b", "a|b_sub2", "a|b_sub1"));
    EXPECT_EQ(Ask("a|b", "open('none', 'Tooltip')"), "Error: The application gives no stage for a|b|Tooltip");

    Ask("a|b", "open('last', 'Modeless')");
    ASSERT_TRUE(display.WaitForWindow("last"));
    EXPECT_EQ(HarbexUnloadExtension("a|b"), HarbexErrorCode_success);
    EXPECT_TRUE(WaitUntil([&] { return !display.FindWindow("last"); }));
    EXPECT_THAT(host.Errors(), IsEmpty());
}

TEST_F(PlayerWindowTest, DraggingMovesAndResizesAndSurvivesAnUnload)
{
    Install({.id = "a", .type = "Modeless", .size = {{300, 200}}}, R"(
        stage.onMouseDown = x => {
            Harbex.loseFocus(id);
            hear(x < 100 ? stage.startMove() : stage.startResize("bottomRight"));
        };)");
    Start({"a"});
    Area area = display.WaitForWindow("a").value();
    EXPECT_EQ(Ask("a", "[stage.startMove(), stage.startResize('top')]"), "[false,false]");

    const auto dragUntil = [&](Spot grip, Area expected) {
        const Spot from = area.TopLeft() + grip;
        Drag(from, [&] {
            display.MoveMouse(from + Spot{40, 30});
            EXPECT_TRUE(WaitUntil([&] { return display.FindWindow("a") == expected; })) << expected;
        });
        area = expected;
    };
    dragUntil({20, 20}, {area.x + 40, area.y + 30, 300, 200});
    EXPECT_TRUE(Becomes("a", "heard.join()", "true"));
    dragUntil({280, 180}, {area.x, area.y, 340, 230});
    EXPECT_TRUE(Becomes("a", "heard.join()", "true,true"));

    Drag(area.TopLeft() + Spot{20, 20}, [] { EXPECT_EQ(HarbexUnloadExtension("a"), HarbexErrorCode_success); });
    EXPECT_TRUE(WaitForNoStage());
    EXPECT_THAT(host.Errors(), IsEmpty());
}

// The button is held down while a key is typed, so a drag would run until the button goes up.
TEST_F(PlayerWindowTest, OnlyThePressOfTheLeftButtonStartsADrag)
{
    Install({.id = "a", .type = "Modeless", .size = {{300, 200}}}, R"(
        stage.onKey = () => {
            Harbex.loseFocus(id);
            hear(stage.startMove(), stage.startResize("bottomRight"));
        };)");
    Start({"a"});
    const Area area = display.WaitForWindow("a").value();

    bool isDone = false;
    host.calls.clear();
    Later([&] { return !host.Calls("RequestStateChange").empty(); },
          [&] {
              display.MouseUp();
              isDone = true;
          });
    display.MouseDown(area.Center());
    display.Type("x");
    EXPECT_TRUE(WaitUntil([&] { return isDone; }));
    EXPECT_TRUE(Becomes("a", "heard.join()", "false false"));
    EXPECT_EQ(display.FindWindow("a"), area);
}

TEST_F(PlayerWindowTest, ContentReadsAndSetsItsWindow)
{
    Install({.id = "a",
             .type = "Modeless",
             .size = {{600, 400}},
             .minSize = {{120, 110}},
             .maxSize = {{700, 500}},
             .autoVisible = "false"});
    Start({"a"});
    EXPECT_EQ(Ask("a", "[stage.visible, stage.alwaysInFront, stage.displayState, stage.minSize, stage.maxSize]"),
              R"([false,false,0,{"width":120,"height":110},{"width":700,"height":500}])");

    Ask("a", "stage.visible = true");
    const Area centred = display.WaitForWindow("a").value();
    EXPECT_NEAR(centred.Center().x, Display::kWidth / 2.0, 10);
    Ask("a", "stage.resize(300.9, 0)");
    EXPECT_TRUE(WaitUntil([&] { return display.FindWindow("a") == Area{centred.x, centred.y, 300, 400}; }));

    Ask("a", "stage.bounds = {x: 50, y: 60, width: 250, height: 150}");
    EXPECT_TRUE(Becomes("a", "stage.bounds", R"({"width":250,"height":150,"x":50,"y":60})"));
    EXPECT_TRUE(WaitUntil([&] { return display.FindWindow("a").value_or(centred).y < 100; }));
}

TEST_F(PlayerWindowTest, WithoutAPaletteTheExtensionStaysUnloadedAndCanTryAgain)
{
    Install({.id = "a"});
    const auto servePalette = std::exchange(host.onGetPanel, nullptr);
    Start({"a"});
    EXPECT_FALSE(IsLoaded("a"));
    EXPECT_FALSE(host.Record("a")->playerActive);

    host.onGetPanel = servePalette;
    EXPECT_EQ(HarbexLoadExtension("a"), HarbexErrorCode_success);
    EXPECT_EQ(Ask("a", "stage.minimize(), stage.displayState"), "1");
    EXPECT_EQ(Ask("a", "stage.restore(), stage.displayState"), "0");
}

class UnloadPolicyTest : public PlayerWindowTest, public testing::WithParamInterface<HarbexExtensionUnloadPolicy> {};

TEST_P(UnloadPolicyTest, DecidesWhatClosingDoes)
{
    const bool closingUnloads = GetParam() != HarbexExtensionUnloadPolicy_Never;
    host.data.unloadPolicy = GetParam();
    Install({.id = "dialog", .type = "Modeless"});
    Install({.id = "panel"});
    Start({"dialog"});

    ASSERT_TRUE(display.WaitForWindow("dialog"));
    Ask("dialog", "hear('first run')");
    display.CloseWindow("dialog");
    ASSERT_TRUE(WaitForNoStage());
    EXPECT_EQ(IsLoaded("dialog"), !closingUnloads);
    EXPECT_EQ(HarbexLoadExtension("dialog"), HarbexErrorCode_success);
    EXPECT_TRUE(display.WaitForWindow("dialog"));
    EXPECT_EQ(Ask("dialog", "heard.length"), closingUnloads ? "0" : "1");
    HarbexUnloadExtension("dialog");
    ASSERT_TRUE(WaitForNoStage());

    const auto showPanel = [&] { return HarbexLoadExtension("panel") == 0 && display.WaitForColor(kStageColor); };
    ASSERT_TRUE(showPanel());
    display.Click(palettes.ButtonOf("panel", "Close"));
    ASSERT_TRUE(WaitForNoStage());
    EXPECT_EQ(IsLoaded("panel"), !closingUnloads);

    ASSERT_TRUE(showPanel());
    Ask("panel", "stage.visible = false");
    EXPECT_EQ(IsLoaded("panel"), GetParam() != HarbexExtensionUnloadPolicy_OnHide);
    HarbexUnloadExtension("panel");

    ASSERT_TRUE(showPanel());
    QUIBWorkspaceBeginLayout();
    QUIBWidgetChangeIsClosed(palettes.Get("panel"), true);
    EXPECT_EQ(Ask("panel", "stage.visible"), "false");
    QUIBWorkspaceEndLayout();
    EXPECT_EQ(IsLoaded("panel"), !closingUnloads);
    EXPECT_THAT(host.Errors(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Player, UnloadPolicyTest,
                         testing::Values(HarbexExtensionUnloadPolicy_Never, HarbexExtensionUnloadPolicy_OnClose,
                                         HarbexExtensionUnloadPolicy_OnHide));

TEST_F(PlayerWindowTest, TerminatesCleanlyWithBothKindsOpenAndInsideAModalSession)
{
    InstallPage("page");
    Install({.id = "panel"}, R"(
        stage.background = "red";
        extension.openStage("Modeless").activate();
        extension.onUnload = () => extension.call("save", "state");)");
    Install({.id = "a", .type = "ModalDialog", .size = {{100, 60}}});
    Start({"page", "panel"});
    ASSERT_TRUE(display.WaitForColor(kPageColor));

    ASSERT_EQ(HarbexLoadExtension("a"), HarbexErrorCode_success);
    std::optional<HarbexErrorCode> result;
    Later([&] { return display.FindColor(kStageColor).has_value(); }, [&] { result = host.Terminate(); });
    ASSERT_TRUE(WaitUntil([&] { return result.has_value(); }));

    EXPECT_EQ(result, HarbexErrorCode_success);
    EXPECT_TRUE(WaitForNoStage());
    EXPECT_THAT(host.Calls("EvalScript"), ElementsAre(HasSubstr("save('state')")));
    EXPECT_EQ(host.Calls("EngineDisposed").size(), 1u);
    EXPECT_THAT(host.Errors(), IsEmpty());

    Start({"panel"});
    EXPECT_EQ(Ask("panel", "stage.visible"), "true");
}

TEST_F(PlayerWindowTest, TerminatesInsideADialogThatARequestToTheMovieOpened)
{
    Install({.id = "a", .type = "Modeless"}, R"(
        const dialog = Object.assign(extension.openStage("ModalDialog"), {title: "Sure?"});
        extension.addEventListener("confirm", () => dialog.activate());
        extension.onUnload = () => heard.length && dialog.activate();)");
    const auto terminateInside = [&](const std::function<void()>& request) {
        Start({"a"});
        host.calls.clear();
        std::optional<size_t> disposed;
        Later([&] { return display.FindWindow("Sure?").has_value(); },
              [&] {
                  EXPECT_EQ(host.Terminate(), HarbexErrorCode_success);
                  disposed = host.Calls("EngineDisposed").size();
              });
        request();
        ASSERT_TRUE(WaitUntil([&] { return disposed && !display.FindWindow("Sure?"); }));
        EXPECT_EQ(disposed, 1u);
    };

    terminateInside([] { Dispatch("confirm", ""); });
    EXPECT_THAT(host.Errors(), IsEmpty());

    terminateInside([&] {
        Ask("a", "hear('unsaved')");
        EXPECT_NE(HarbexUnloadExtension("a"), HarbexErrorCode_success);
    });
}

// A host that has no application object, and so no threads yet that a fork would lose.
struct BareHostTest : testing::Test {
    BareHostTest()
    {
        host.capabilities.DELEGATE_YOLE_ENGINE = true;
        host.root.Install("player");
        host.root.Install("StageManager");
        const fs::path folder = InstallExtension(host.root, {.id = "a", .type = "Modeless", .mainPath = "./main.zbn"});
        WriteFile(folder / "main.zbn", "extension.onUnload = () => { stage.text = Harbex.getHiDPIMode(0, 0); };");
        SignFolder(folder);
    }

    TestHost host;
};

TEST_F(BareHostTest, WithoutADisplayThereIsNoPlayer)
{
    const ScopedVariable noDisplay("DISPLAY", std::nullopt);
    const ScopedVariable noOtherDisplay("WAYLAND_DISPLAY", std::nullopt);
    const ScopedVariable noPlatform("QT_QPA_PLATFORM", std::nullopt);
    ASSERT_EQ(host.SetUp(), HarbexErrorCode_success);
    EXPECT_EQ(HarbexLoadExtension("a"), HarbexErrorCode_PlayerAllocationFailed);
}

TEST_F(BareHostTest, MayExitWithoutTerminating)
{
    const Display display;
    EXPECT_EXIT(std::exit(host.SetUp() || HarbexLoadExtension("a") || !display.WaitForWindow("a")),
                testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace test
