#include "ui/window/NativeWindow.h"
#include "WindowFixture.h"
#include "platform/Application.h"
#include "support/Palettes.h"

#include <QGuiApplication>
#include <QWidget>

namespace vora::services::ui::window {
namespace {

using Edge = INativeWindow::EdgeOrCorner;
using Mouse = platform::MouseEvent::Type;

struct WithDisplay : testing::Test {
    test::Display display;
};

struct NativeWindowTest : WithDisplay, WindowFixture {
    void SetUp() override { ASSERT_EQ(host.SetUp(), HarbexErrorCode_success); }

    test::Area Show()
    {
        window->SetWindowActive();
        const test::Area area = display.WaitForWindow("Title").value();
        EXPECT_TRUE(
            WaitUntil([&] { return window->IsWindowActive() && window->GetWindowBounds().height > area.height; }));
        return area;
    }

    // Presses the button in the middle of the content, which starts `drag`, and does `meanwhile` inside its loop.
    void Drag(const std::function<bool()>& drag, const std::function<void(test::Spot)>& meanwhile)
    {
        const test::Spot start = display.WaitForWindow("Title").value().Center();
        bool isDragging = false;
        std::vector<Mouse> afterwards;
        content->onMouse = [&](Mouse type) {
            if (type == Mouse::Down) {
                isDragging = true;
                EXPECT_TRUE(drag());
                isDragging = false;
            } else if (type == Mouse::Up || type == Mouse::Dragged) {
                EXPECT_FALSE(isDragging);
                afterwards.push_back(type);
            }
        };
        bool isOver = false;
        test::Later([&] { return isDragging; }, [&] { meanwhile(start), isOver = true; });
        display.MouseDown(start);
        EXPECT_TRUE(WaitUntil([&] { return isOver && !isDragging && (!window || !afterwards.empty()); }));
        content->onMouse = nullptr;
    }

    void DragBy(test::Spot offset, const std::function<bool()>& drag)
    {
        Drag(drag, [&](test::Spot start) {
            display.MoveMouse(start + offset);
            display.MouseUp();
        });
    }
};

TEST(NativeWindowCreation, FailsCleanlyForOtherTypesAndWithoutADisplay)
{
    const test::ScopedVariable noDisplay("DISPLAY", std::nullopt);
    const test::ScopedVariable noPlatform("QT_QPA_PLATFORM", std::nullopt);
    WindowFixture fixture;
    ASSERT_EQ(fixture.host.SetUp(), HarbexErrorCode_success);

    for (const int type : {0, 3, 8, 16})
        EXPECT_FALSE(INativeWindow::Create(nullptr, static_cast<HarbexWindowType>(type), true)) << type;
    EXPECT_FALSE(fixture.Open({HarbexWindowType_Modeless}));
    EXPECT_THAT(fixture.host.Errors(), testing::Contains(testing::HasSubstr("ext: there is no display")));
}

TEST_F(NativeWindowTest, OpensInTheMiddleAndKeepsItsTopLeftWhenTheContentGrows)
{
    ASSERT_TRUE(Open({HarbexWindowType_Modeless}));
    const Bounds bounds = window->GetWindowBounds();
    EXPECT_EQ(bounds, (Bounds{(display.kWidth - 240) / 2.0, (display.kHeight - 160) / 2.0, 240, 160}));
    EXPECT_FALSE(window->IsWindowVisible());

    const test::Area area = Show();
    window->SetContentSize(-1, 300);

    EXPECT_TRUE(WaitUntil([&] { return display.FindWindow("Title") == test::Area{area.x, area.y, 240, 300}; }));
    EXPECT_EQ(content->GetSize(), (Size{240, 300}));
    EXPECT_EQ(window->GetWindowBounds().y, bounds.y);
}

TEST_F(NativeWindowTest, AModelessWindowFloatsAboveTheHost)
{
    const test::Palettes mainWindow;
    ASSERT_TRUE(Open({HarbexWindowType_Modeless}));
    const test::Area area = Show();

    display.Click(display.FindWindow("Host").value().TopLeft() + test::Spot{10, 10});

    ASSERT_TRUE(display.WaitForActiveWindow("Host"));
    display.WaitForWindow("Host").value();
    EXPECT_EQ(display.PixelAt(area.Center()), 0xFFFFFF);
}

TEST_F(NativeWindowTest, LimitsBindTheUserButNotTheExtension)
{
    ASSERT_TRUE(Open({HarbexWindowType_Modeless}));
    const test::Area area = Show();
    const Size frame{window->GetWindowBounds().width, window->GetWindowBounds().height};
    window->SetMinWindowSize({frame.width - 40, frame.height - 40});
    window->SetMaxWindowSize({frame.width + 40, frame.height + 40});

    display.ResizeWindow("Title", 500, 10);
    EXPECT_TRUE(WaitUntil([&] { return content->GetSize() == Size{area.width + 40.0, area.height - 40.0}; }));

    window->SetContentSize(400, 50);
    EXPECT_TRUE(WaitUntil([&] { return display.FindWindow("Title") == test::Area{area.x, area.y, 400, 50}; }));
}

TEST_F(NativeWindowTest, SurvivesAbsurdBounds)
{
    ASSERT_TRUE(Open({HarbexWindowType_Modeless}));
    window->SetWindowBounds({NAN, -1e300, -5, INFINITY});
    EXPECT_EQ(window->GetWindowBounds(), (Bounds{0, -16384, 1, 16384}));
}

TEST_F(NativeWindowTest, ClosingHidesAndUnloadsOnceIfThePolicySaysSo)
{
    for (const auto policy : {kNever, kOnClose, kOnHide}) {
        ASSERT_TRUE(Open({HarbexWindowType_Modeless, policy}));
        for (int round = 0; round < 2; ++round) {
            Show();
            display.CloseWindow("Title");
            ASSERT_TRUE(WaitUntil([&] { return !window->IsWindowVisible() && !display.FindWindow("Title"); }));
            window->CloseWindow();
            EXPECT_EQ(TakeUnloads(), policy == kNever ? 0 : 1);
        }
    }
}

TEST_F(NativeWindowTest, ASubWindowIsAnnouncedInsteadAndMayGoInsideItsClose)
{
    ASSERT_TRUE(Open({HarbexWindowType_Modeless, kOnClose, true}));
    Show();
    display.CloseWindow("Title");

    EXPECT_TRUE(WaitUntil([&] { return !window; }));
    test::RunPending();
    EXPECT_EQ(TakeUnloads(), 0);
    EXPECT_TRUE(content->Handle()) << "The view is its maker's to delete";
}

TEST_F(NativeWindowTest, AModalSessionLastsUntilTheDialogIsHiddenClosedOrDeleted)
{
    const std::function<void()> endings[] = {
        [&] { window->SetWindowVisible(false); },
        [&] { display.CloseWindow("Title"); },
        [&] { window.reset(), test::RunPending(); },
    };
    for (const auto& end : endings) {
        ASSERT_TRUE(Open({HarbexWindowType_ModalDialog}));
        bool hasRun = false;
        test::Later([&] { return window->IsWindowActive(); },
                    [&] {
                        EXPECT_TRUE(content->IsInModalWindow());
                        // A second session would never return.
                        window->SetWindowActive();
                        hasRun = true;
                        end();
                    });
        window->SetWindowActive();

        EXPECT_TRUE(hasRun);
        EXPECT_TRUE(WaitUntil([&] { return !display.FindWindow("Title"); }));
    }
    EXPECT_EQ(TakeUnloads(), 1);
}

// The host has a window of its own, and another program can take the focus from it.
struct DeactivationTest : NativeWindowTest {
    void SetUp() override
    {
        NativeWindowTest::SetUp();
        ASSERT_TRUE(platform::EnsureApplication());
        hostWindow = std::make_unique<QWidget>();
        hostWindow->setWindowTitle("Host");
        hostWindow->setGeometry(900, 500, 300, 200);
        hostWindow->show();
        ASSERT_TRUE(display.WaitForActiveWindow("Host"));
    }

    void FocusAnotherProgram()
    {
        other.emplace(test::Arguments{"xmessage", "-geometry", "+0+0", "Another program"});
        ASSERT_TRUE(WaitUntil([] { return QGuiApplication::applicationState() == Qt::ApplicationInactive; }));
    }

    void FocusTheHost()
    {
        display.Click(display.FindWindow("Host").value().Center());
        ASSERT_TRUE(WaitUntil([] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }));
    }

    std::unique_ptr<QWidget> hostWindow;
    std::optional<test::Process> other;
};

TEST_F(DeactivationTest, WindowsHideWhileTheApplicationIsInactive)
{
    ASSERT_TRUE(Open({HarbexWindowType_Modeless}));
    Show();
    NativeWindow playerWindow(host.Get<host::IApplicationCallbacks>());
    ASSERT_TRUE(playerWindow.Init({HarbexWindowType_Modeless, "STAGEMANAGER", kNever, true, {0, 0, 200, 200}}));
    playerWindow.SetWindowTitle("Player");
    playerWindow.SetWindowVisible(true);

    FocusAnotherProgram();
    EXPECT_TRUE(WaitUntil([&] { return !display.FindWindow("Title"); }));
    EXPECT_TRUE(window->IsWindowVisible());
    EXPECT_TRUE(display.FindWindow("Player"));

    FocusTheHost();
    EXPECT_TRUE(display.WaitForWindow("Title"));

    hostWindow->hide();
    playerWindow.SetWindowVisible(false);
    FocusAnotherProgram();
    test::RunPending();
    EXPECT_TRUE(display.FindWindow("Title")) << "Nothing would be left to bring it back through";
    EXPECT_EQ(TakeUnloads(), 0);
}

// Each ending comes while the dialog is away, when it is hidden already.
TEST_F(DeactivationTest, AModalSessionOutlastsTheDeactivationButNotItsEnd)
{
    const std::function<void()> endings[] = {
        [&] { window->SetWindowVisible(false); },
        [&] { window->CloseWindow(); },
        [&] { window.reset(); },
    };
    for (const auto& end : endings) {
        ASSERT_TRUE(Open({HarbexWindowType_ModalDialog, kNever}));
        bool hasCameBack = false;
        bool hasEnded = false;
        test::Later([&] { return window->IsWindowActive(); },
                    [&] {
                        FocusAnotherProgram();
                        EXPECT_TRUE(WaitUntil([&] { return !display.FindWindow("Title"); }));
                        FocusTheHost();
                        EXPECT_TRUE(display.WaitForWindow("Title"));
                        hasCameBack = true;
                    });
        test::Later([&] { return hasCameBack; },
                    [&] {
                        EXPECT_FALSE(hasEnded);
                        FocusAnotherProgram();
                        EXPECT_TRUE(WaitUntil([&] { return !display.FindWindow("Title"); }));
                        end();
                    });
        window->SetWindowActive();
        hasEnded = true;

        FocusTheHost();
        test::RunPending();
        EXPECT_FALSE(window && window->IsWindowVisible());
        EXPECT_FALSE(display.FindWindow("Title"));
    }
}

TEST_F(NativeWindowTest, FollowsTheMouseInDrags)
{
    ASSERT_TRUE(Open({HarbexWindowType_Modeless}));
    test::Area expected = Show();
    EXPECT_FALSE(window->StartResize(Edge::None));
    EXPECT_TRUE(window->StartMove()) << "With no button down there is nothing to wait for";

    DragBy({-60, 30}, [&] { return window->StartMove(); });
    expected = {expected.x - 60, expected.y + 30, expected.width, expected.height};
    EXPECT_TRUE(WaitUntil([&] { return display.FindWindow("Title") == expected; }));

    const std::pair<Edge, test::Area> changes[] = {
        {Edge::Top, {0, 10, 0, -10}},         {Edge::Bottom, {0, 0, 0, 10}},       {Edge::Left, {20, 0, -20, 0}},
        {Edge::Right, {0, 0, 20, 0}},         {Edge::TopLeft, {20, 10, -20, -10}}, {Edge::TopRight, {0, 10, 20, -10}},
        {Edge::BottomLeft, {20, 0, -20, 10}}, {Edge::BottomRight, {0, 0, 20, 10}},
    };
    for (const auto& [edge, by] : changes) {
        DragBy({20, 10}, [&] { return window->StartResize(edge); });
        expected = {expected.x + by.x, expected.y + by.y, expected.width + by.width, expected.height + by.height};
        ASSERT_TRUE(WaitUntil([&] { return display.FindWindow("Title") == expected; })) << static_cast<int>(edge);
    }
}

TEST_F(NativeWindowTest, DeletingTheWindowEndsItsDrag)
{
    ASSERT_TRUE(Open({HarbexWindowType_Modeless}));
    Show();
    Drag([&] { return window->StartMove(); },
         [&](test::Spot start) {
             window.reset();
             display.MoveMouse(start + test::Spot{5, 5});
         });
    EXPECT_TRUE(WaitUntil([&] { return !display.FindWindow("Title"); }));
}

} // namespace
} // namespace vora::services::ui::window
