#include "WindowFixture.h"
#include "core/HarbexException.h"
#include "support/Palettes.h"
#include "ui/menu/MenuEntry.h"

#include <QDockWidget>

namespace vora::services::ui::window {
namespace {

constexpr auto kPanel = HarbexWindowType_Panel;

template <test::Palettes::Place place>
struct WithPalettes : testing::Test {
    test::Display display;
    test::Palettes palettes{place};
};

template <test::Palettes::Place place>
struct PanelTest : WithPalettes<place>, WindowFixture {
    void SetUp() override
    {
        this->palettes.Serve(host);
        ASSERT_EQ(host.SetUp(), HarbexErrorCode_success);
    }

    QUIBWidgetRef Palette() { return this->palettes.Get("ext"); }

    // The palette's mode as its dock tells it, or its own answer when it is asked for the mode of a dock.
    int32_t DockMode()
    {
        QUIBWidgetRef widget = Palette();
        for (int level = 0; level < 3; ++level)
            QUIBWidgetGetParent(widget, &widget);
        int32_t mode = 0;
        EXPECT_EQ(QUIBDockGetMode(Palette(), &mode), kQUIBInvalidParameter);
        EXPECT_EQ(QUIBDockGetMode(widget, &mode), kQUIBSuccess);
        return mode;
    }

    Size PaletteSize()
    {
        const test::Area area = this->palettes.AreaOf("ext");
        return {static_cast<double>(area.width), static_cast<double>(area.height)};
    }

    void OpenAndShow(Kind kind)
    {
        window.reset();
        ASSERT_TRUE(Open(kind));
        window->SetWindowActive();
        ASSERT_TRUE(window->IsWindowVisible());
    }
};

using FloatingPanelTest = PanelTest<test::Palettes::Place::Floating>;
using DockedPanelTest = PanelTest<test::Palettes::Place::Docked>;

TEST_F(FloatingPanelTest, BoundsAndLimitsIncludeTheChrome)
{
    OpenAndShow({kPanel});
    EXPECT_EQ(display.WaitForWindow("Title"), (test::Area{200, 200, 240, 160}));
    EXPECT_EQ(window->GetWindowBounds(), (Bounds{200, 200, 240, 160}));
    EXPECT_EQ(window->GetWindowTitle(), "Title");
    EXPECT_LT(PaletteSize().height, 160);

    window->SetMinWindowSize({300, 100});
    window->SetMaxWindowSize({400, 150});
    EXPECT_EQ(window->GetMinWindowSize(), (Size{300, 100}));
    EXPECT_EQ(window->GetMaxWindowSize(), (Size{400, 150}));
    EXPECT_EQ(display.WaitForWindow("Title"), (test::Area{200, 200, 300, 150}));

    window->SetWindowBounds({50, 60, 1000, 10});
    EXPECT_TRUE(WaitUntil([&] { return display.FindWindow("Title") == test::Area{50, 60, 400, 100}; }));
    EXPECT_TRUE(WaitUntil([&] { return content->GetSize() == PaletteSize(); }));
}

TEST_F(FloatingPanelTest, MinimisingLeavesTheTitleBarAndRestoringTheSize)
{
    OpenAndShow({kPanel, kOnHide});
    const int chrome = 160 - PaletteSize().height;

    EXPECT_EQ(DockMode(), kQUIBDockExpanded);
    window->Minimize();
    EXPECT_EQ(window->GetDisplayState(), INativeWindow::DisplayState::Minimized);
    EXPECT_EQ(DockMode(), kQUIBDockCollapsed);
    EXPECT_TRUE(WaitUntil([&] { return display.FindWindow("Title") == test::Area{200, 200, 240, chrome}; }));
    test::RunPending();

    window->Restore();
    EXPECT_EQ(DockMode(), kQUIBDockExpanded);
    EXPECT_TRUE(WaitUntil([&] { return display.FindWindow("Title") == test::Area{200, 200, 240, 160}; }));
    EXPECT_EQ(TakeUnloads(), 0);
}

TEST_F(FloatingPanelTest, AVisiblePaletteIgnoresTheFirstSizeRequests)
{
    QUIBPaletteShow(Palette(), false);
    for (const auto& [isHtml, ignored] : {std::pair(false, 2), std::pair(true, 1)}) {
        OpenAndShow({kPanel, kNever, false, isHtml});
        const Size before = PaletteSize();
        for (int request = 0; request < ignored; ++request)
            window->SetContentSize(111, 111);
        EXPECT_EQ(content->GetSize(), before);

        window->SetContentSize(0, before.height + 50);
        EXPECT_EQ(content->GetSize(), (Size{before.width, before.height + 50}));
        display.WaitForWindow("Title").value();
    }
}

TEST_F(DockedPanelTest, TheContentFillsWhatTheDockAllows)
{
    OpenAndShow({kPanel, kOnClose, false, true});
    window->SetContentSize(300, 100);

    EXPECT_TRUE(WaitUntil([&] { return PaletteSize().width == 300 && content->GetSize() == PaletteSize(); }));
    EXPECT_GT(PaletteSize().height, 500);
    EXPECT_TRUE(WaitUntil([&] { return display.FindColor(0xFFFFFF) && content->HasFocus(); }));

    const test::Area filling = palettes.AreaOf("ext");
    window->SetMaxWindowSize({300, 200});
    EXPECT_TRUE(WaitUntil([&] { return window->GetWindowBounds().height == 200 && PaletteSize().height < 200; }));
    EXPECT_GT(PaletteSize().height, 150) << "The dock shrinks with its palette";
    EXPECT_EQ(palettes.AreaOf("ext").x, filling.x);
}

TEST_F(DockedPanelTest, UnloadsOnceAccordingToThePolicy)
{
    const auto hideByRequest = [&] { window->SetWindowVisible(false); };
    const auto closeByRequest = [&] { window->CloseWindow(), window->CloseWindow(); };
    const auto closeByUser = [&] {
        display.Click(palettes.ButtonOf("ext", "Close"));
        EXPECT_TRUE(WaitUntil([&] { return !window->IsWindowVisible(); }));
    };
    const auto dock = [&] { return static_cast<QWidget*>(content->Handle())->window()->findChild<QDockWidget*>(); };
    const auto undockAndDock = [&] {
        QDockWidget* moved = dock();
        moved->setFloating(true);
        moved->setFloating(false);
    };
    const auto inLayouts = [&](const std::function<void()>& change) {
        for (int layout = 0; layout < 2; ++layout) {
            EXPECT_EQ(TakeUnloads(), 0);
            QUIBWorkspaceBeginLayout();
            change();
            QUIBWorkspaceEndLayout();
        }
    };
    const auto putAwayInLayout = [&] { inLayouts([&] { dock()->hide(); }); };
    // Out of sight as well, but not put away.
    const auto minimiseInLayout = [&] {
        inLayouts([&] { window->Minimize(); });
        window->Restore();
    };

    const struct {
        const char* name;
        std::function<void()> action;
        std::array<int, 3> unloadsByPolicy;
    } cases[] = {
        {"closed by the user", closeByUser, {0, 1, 1}},
        {"closed by request", closeByRequest, {0, 1, 1}},
        {"hidden by request", hideByRequest, {0, 0, 1}},
        {"put away", putAwayInLayout, {0, 0, 1}},
        {"moved", undockAndDock, {0, 0, 0}},
        {"minimised", minimiseInLayout, {0, 0, 0}},
    };
    for (const auto& [name, action, unloadsByPolicy] : cases) {
        for (const auto policy : {kNever, kOnClose, kOnHide}) {
            OpenAndShow({kPanel, policy});
            action();
            EXPECT_EQ(TakeUnloads(), unloadsByPolicy[policy]) << name << " with policy " << policy;
        }
    }
}

TEST_F(DockedPanelTest, ClosingDuringALayoutWaitsForItsEnd)
{
    for (const bool isSubWindow : {false, true}) {
        OpenAndShow({kPanel, kOnClose, isSubWindow});
        QUIBWorkspaceBeginLayout();
        QUIBWidgetChangeIsClosed(Palette(), true);
        EXPECT_EQ(TakeUnloads(), 0);
        EXPECT_TRUE(window);

        QUIBWorkspaceEndLayout();
        EXPECT_EQ(TakeUnloads(), isSubWindow ? 0 : 1);
        EXPECT_EQ(!window, isSubWindow);
    }
}

TEST_F(DockedPanelTest, ASubWindowThatTheUserClosesIsAnnounced)
{
    OpenAndShow({kPanel, kOnClose, true});
    display.Click(palettes.ButtonOf("ext", "Close"));
    EXPECT_TRUE(WaitUntil([&] { return !window; }));
    EXPECT_EQ(TakeUnloads(), 0);
}

TEST_F(DockedPanelTest, AnHtmlPanelLeavesClosingToTheHost)
{
    static std::string s_closed;
    for (const bool hasCloseFunction : {false, true}) {
        host.onGetPanel = [&](const char*, void** panelView, HarbexHtmlViewCallbacks* callbacks) {
            *panelView = Palette();
            if (hasCloseFunction)
                callbacks->close = [](const char* extensionId) { s_closed = extensionId; };
            return HarbexErrorCode_success;
        };
        OpenAndShow({kPanel, kOnHide, false, true});
        window->CloseWindow();
        EXPECT_TRUE(window->IsWindowVisible());
        EXPECT_EQ(s_closed, hasCloseFunction ? "ext" : "");

        QUIBPaletteHide(Palette());
        EXPECT_EQ(TakeUnloads(), 0);
    }
}

TEST_F(DockedPanelTest, AHostThatGivesNoPaletteFailsTheWindow)
{
    int notAPalette = 0;
    const std::pair<void*, HarbexErrorCode> answers[] = {{nullptr, HarbexErrorCode_success},
                                                         {&notAPalette, HarbexErrorCode_success},
                                                         {Palette(), HarbexErrorCode_unknown}};
    for (const auto& answer : answers) {
        host.onGetPanel = [&](const char*, void** panelView, HarbexHtmlViewCallbacks*) {
            *panelView = answer.first;
            return answer.second;
        };
        EXPECT_FALSE(Open({kPanel}));
    }
    EXPECT_THAT(host.Errors(), testing::Contains(testing::HasSubstr("the host gave no palette")).Times(3));
}

TEST_F(DockedPanelTest, TheWindowOutlivesAPaletteThatTheHostEnds)
{
    OpenAndShow({kPanel});
    QUIBPaletteDispose(Palette());
    ASSERT_TRUE(WaitUntil([&] { return !content->Handle(); }));

    window->SetContentSize(50, 50);
    window->SetWindowActive();
    EXPECT_FALSE(window->IsWindowVisible());
    EXPECT_EQ(window->GetWindowBounds(), Bounds{});
    EXPECT_THROW(window->SetMenuBegin(std::make_unique<menu::SeparatorMenuEntry>("ext")), HarbexException);
}

TEST_F(DockedPanelTest, AMenuEntryMayDeleteItsWindow)
{
    OpenAndShow({kPanel});
    const auto captured = std::make_shared<bool>(false);
    window->SetMenu("", std::make_unique<menu::MenuEntry>("ext", "Go", true, false, false, [this, captured] {
                        window.reset();
                        test::RunPending();
                        *captured = true;
                    }));

    palettes.Choose(display, "ext", {"Go"});

    EXPECT_TRUE(WaitUntil([&] { return *captured && captured.use_count() == 1; }));
    EXPECT_EQ(palettes.MenuOf("ext"), "");
}

} // namespace
} // namespace vora::services::ui::window
