/*
 * Drives a view from outside through a real window: the test display sends input and reads pixels
 * back, while RecordingView notes what reaches the view. The fixture shows the window, finds where
 * its content lies on the screen and waits for the focus, so that tests can aim and type at once.
 * Input and drawing pass through the loop, hence the use of WaitUntil. The last two tests do
 * without the fixture, because they set variables that Qt reads as it starts.
 */
#include "platform/View.h"

#include "platform/Application.h"
#include "platform/Clipboard.h"
#include "platform/Screen.h"
#include "platform/Window.h"
#include "support/Display.h"
#include "support/Wait.h"

#include <QAction>
#include <QApplication>
#include <QWidget>
#include <clocale>
#include <gmock/gmock.h>

namespace platform {
namespace {

using test::WaitUntil;
using testing::ElementsAre;

constexpr test::Rgb kRed = 0xC81010;
constexpr test::Rgb kBlue = 0x1010C8;

struct RecordingView : View {
    using View::View;

    void OnWheel(const WheelEvent& event) override { scrolled += event.deltaY; }
    void OnText(std::u16string_view text) override { typed += text; }
    bool CanEdit(EditCommand command) override { return command != EditCommand::Cut; }
    void OnEdit(EditCommand command) override { edits.push_back(command); }

    void OnResize(Size newSize) override
    {
        size = newSize;
        if (onResize)
            onResize();
    }

    void OnMouse(const MouseEvent& event) override
    {
        if (event.type != MouseEvent::Type::Down)
            return;
        // Only presses are kept, so a click counts once although its release is reported as well.
        presses.emplace_back(event.button, event.location, event.clickCount);
        // A copy is called, because the action may destroy this view and onPress with it.
        if (const auto action = onPress)
            action();
    }

    void OnKey(const KeyEvent& event) override
    {
        // Releases would add each character twice, and characters that come with the command key
        // are no text.
        if (event.isDown && !(event.modifiers & kCommandKey))
            typed += event.characters;
    }

    Size size;
    float scrolled = 0;
    std::u16string typed;
    std::vector<EditCommand> edits;
    std::vector<std::tuple<MouseButton, Point, int>> presses;
    std::function<void()> onResize;
    std::function<void()> onPress;
};

struct ViewTest : testing::Test {
    void SetUp() override
    {
        window = Window::Create({100, 100, 200, 120}, WindowStyle::Titled, WindowLevel::Normal);
        ASSERT_TRUE(window);
        view = std::make_unique<RecordingView>(Size{10, 10});
        window->SetTitle("View");
        window->SetContent(view->Handle());
        window->Activate();
        const std::optional<test::Area> shown = display.WaitForWindow("View");
        if (!shown)
            FAIL() << "The window was never shown";
        area = *shown;
        // Keys that are sent before the view has the focus would not reach it.
        ASSERT_TRUE(WaitUntil([&] { return view->HasFocus(); }));
    }

    // Members are destroyed from the last to the first, so the view goes first, then the window,
    // and the display outlives both.
    test::Display display;
    std::vector<test::Rgb> frame;
    std::unique_ptr<Window> window;
    std::unique_ptr<RecordingView> view;
    test::Area area;
};

TEST_F(ViewTest, ShowsWhiteAndThenThePixelsWhereTheyLie)
{
    EXPECT_TRUE(WaitUntil([&] { return display.PixelAt(area.Center()) == 0xFFFFFF; }));

    // Rows are longer than the picture is wide, and one pixel is blue.
    frame.assign(256 * 120, 0xFF000000 | kRed);
    // Row 20, column 30, at index 5150. If rows were taken to be 200 pixels long, the blue pixel
    // would show up in row 25, column 150.
    frame[256 * 20 + 30] = 0xFF000000 | kBlue;
    view->ShowPixels({frame.data(), 200, 120, 256 * sizeof(test::Rgb)});
    EXPECT_EQ(display.WaitForColor(kRed), area);
    EXPECT_EQ(display.FindColor(kBlue), (test::Area{area.x + 30, area.y + 20, 1, 1}));

    display.ResizeWindow("View", 300, 200);
    EXPECT_TRUE(WaitUntil([&] { return view->size == Size{300, 200}; }));
    // The picture still has 200 by 120 pixels, yet red has to reach the new edges. The blue pixel
    // keeps its place and size, so this is not done by stretching the whole picture.
    EXPECT_TRUE(WaitUntil([&] { return display.FindColor(kRed) == test::Area{area.x, area.y, 300, 200}; }));
    EXPECT_EQ(display.FindColor(kBlue), (test::Area{area.x + 30, area.y + 20, 1, 1}));
}

TEST_F(ViewTest, ReportsClicksAndScrolling)
{
    // With a whole minute between them, two clicks still make a double click on a slow machine.
    QApplication::setDoubleClickInterval(60000);
    display.Click(area.TopLeft() + test::Spot{30, 20}, 3);
    display.Click(area.TopLeft() + test::Spot{150, 90}, 1, 2);
    display.Scroll(area.Center(), 2);

    // Scrolling was sent last, so once it has arrived the presses are there too.
    ASSERT_TRUE(WaitUntil([&] { return view->scrolled == -2 * kPointsPerWheelNotch; }));
    EXPECT_THAT(view->presses, ElementsAre(std::tuple(MouseButton::Right, Point{30, 20}, 1),
                                           std::tuple(MouseButton::Left, Point{150, 90}, 1),
                                           std::tuple(MouseButton::Left, Point{150, 90}, 2)));
}

TEST_F(ViewTest, KeepsTypingAndPossibleEditsFromTheHostsShortcuts)
{
    std::vector<std::string> hostShortcuts;
    // Each key meets another rule: B is typing, Ctrl+C is an edit that the view can do, and Ctrl+X
    // is one that CanEdit refuses, so the host gets only the last.
    for (const char* keys : {"B", "Ctrl+C", "Ctrl+X"}) {
        QAction* action = static_cast<QWidget*>(window->Handle())->addAction(keys, QKeySequence(keys));
        QObject::connect(action, &QAction::triggered, [&, keys] { hostShortcuts.emplace_back(keys); });
    }

    display.Press("ctrl+c");
    display.Press("ctrl+x");
    display.Type("Ab\tüя€!");

    // The exclamation mark is typed last, so all earlier keys have been dealt with when it
    // appears.
    EXPECT_TRUE(WaitUntil([&] { return view->typed.ends_with(u'!'); }));
    EXPECT_EQ(view->typed, u"Ab\tüя€!");
    EXPECT_THAT(view->edits, ElementsAre(EditCommand::Copy));
    EXPECT_THAT(hostShortcuts, ElementsAre("Ctrl+X"));
}

TEST_F(ViewTest, MayGoWithItsWindowInsideAHandlerThatThenRunsTheLoop)
{
    // Tells whether the widget still exists without keeping it alive.
    const ViewRef widget(view->Handle());
    bool outlivedHandler = false;
    view->onPress = [&] {
        window.reset();
        view.reset();
        // The widget is still in the middle of its mouse event here, so even a nested run of the
        // loop must not delete it.
        test::RunPending();
        outlivedHandler = widget.Handle();
    };
    display.Click(area.Center());

    EXPECT_TRUE(WaitUntil([&] { return !widget.Handle() && !display.FindWindow("View"); }));
    EXPECT_TRUE(outlivedHandler);
}

TEST_F(ViewTest, MayCloseADialogThatIsJustBeingShown)
{
    window = Window::Create({100, 100, 300, 200}, WindowStyle::Titled, WindowLevel::Modal);
    window->SetContent(view->Handle());
    // Showing the dialog resizes the view, so Close comes while RunModal is still starting. If it
    // went unnoticed, nothing would end the modal loop.
    view->onResize = [&] { window->Close(); };

    window->RunModal();

    EXPECT_EQ(QGuiApplication::modalWindow(), nullptr) << "The host is still shut off";
}

TEST(ApplicationTest, WithoutADisplayThereIsNoWindowAndNoAbort)
{
    // Qt aborts the process when its xcb plugin cannot connect, so a missing display has to be
    // noticed before Qt is started.
    const test::ScopedVariable platformName("QT_QPA_PLATFORM", "xcb");
    for (const auto& name : {std::optional<std::string>(), std::optional<std::string>(":4321")}) {
        const test::ScopedVariable display("DISPLAY", name);
        EXPECT_FALSE(Window::Create({0, 0, 10, 10}, WindowStyle::Titled, WindowLevel::Normal));
    }
    SetClipboardText("lost");
    EXPECT_EQ(ClipboardText(), "");
    EXPECT_EQ(BackingScaleAt({}), 1);
    EXPECT_FALSE(HighlightColor());
}

TEST(ApplicationTest, StartingTheToolkitLeavesTheLocaleAlone)
{
    const test::Display display;
    // Qt takes the locale from the environment as it starts on Unix, so the program would end up
    // with C.UTF-8 instead of the "C" it began with.
    const test::ScopedVariable locale("LC_ALL", "C.UTF-8");
    const test::ScopedVariable scale("QT_SCALE_FACTOR", "2");

    ASSERT_TRUE(EnsureApplication());

    EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C");
    EXPECT_EQ(BackingScaleAt({5, 5}), 2);
    // Sizes are in points, and at a scale of 2 each point covers two pixels both ways.
    EXPECT_EQ(MainScreenSize(), (Size{display.kWidth / 2.0, display.kHeight / 2.0}));
    EXPECT_TRUE(HighlightColor());
}

} // namespace
} // namespace platform
