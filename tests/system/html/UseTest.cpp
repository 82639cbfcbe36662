/*
 * Takes one extension from loading to closing with mouse and keyboard input, for each pairing of
 * two hosts and three window types. The steps share one host process and build on each other:
 * Locate stores the page's area in m_page, and later clicks are counted from its top left corner.
 * What the page received comes back as lines of the host's output, which Hears awaits in order.
 * The steps assert fatally, and the test wraps them so that the first failure ends it.
 */
#include "HostProcess.h"
#include "platform/Application.h"
#include "platform/Clipboard.h"
#include "support/Wait.h"

#include <gmock/gmock.h>

namespace test {
namespace {

// Places in page.html.
constexpr Spot kField{100, 30};
constexpr Spot kMenu{100, 60};
constexpr Spot kList{60, 150};
constexpr Spot kCloser{100, 180};

// A person uses an extension, with real input, in each kind of window of each kind of host.
class HtmlUse : public HostProcess, public testing::WithParamInterface<std::tuple<std::string, std::string>> {
protected:
    bool IsQtHost() const { return std::get<0>(GetParam()) == "Qt"; }
    bool IsPanel() const { return std::get<1>(GetParam()) == "Panel"; }
    // Only the Qt host has a main window to dock a panel in. With the plain C host a panel has a
    // window of its own, titled like the others.
    bool IsDocked() const { return IsQtHost() && IsPanel(); }

    void Open(Rgb color)
    {
        ASSERT_EQ(Do("load sample"), 0);
        ASSERT_TRUE(Hears("said alpha 0.5"));
        Locate(color);
    }

    void Locate(Rgb color)
    {
        // m_page is only as fresh as the last call, so a step that moves, resizes or recolours the
        // page has to locate it again before clicking.
        const std::optional<Area> page = m_display.WaitForColor(color);
        if (!page)
            FAIL() << "The page does not show " << std::hex << color;
        m_page = *page;
    }

    void Click(Spot spot) { m_display.Click(m_page.TopLeft() + spot); }

    void SeeThePage()
    {
        Open(kPageColor);
        // A dock makes its palette as high as the main window.
        EXPECT_EQ(m_page.width, 300);
        EXPECT_TRUE(m_page.height == 200 || IsDocked()) << m_page;
        Click({201, 17});
        ASSERT_TRUE(Hears("said click 201 17"));
    }

    void TypeCopyAndPaste()
    {
        Click(kField);
        m_display.Type("Größe 5€ да!");
        m_display.Press("BackSpace");
        ASSERT_TRUE(Hears("said field [Größe 5€ да!]") && Hears("said field [Größe 5€ да]"));

        // The test reads and sets the clipboard in its own process, so the text has to pass
        // between two programs in both directions.
        ASSERT_TRUE(platform::EnsureApplication());
        m_display.Press("ctrl+a");
        m_display.Press("ctrl+c");
        ASSERT_TRUE(WaitUntil([] { return platform::ClipboardText() == "Größe 5€ да"; }));
        platform::SetClipboardText("from outside ☃");
        // The field's text is still selected from ctrl+a, so the paste replaces all of it.
        m_display.Press("ctrl+v");
        ASSERT_TRUE(Hears("said field [from outside ☃]"));
    }

    // In this order, because a scroll that is still running out closes a popup.
    void ChooseAndScroll()
    {
        Click(kMenu);
        const std::optional<Area> option = m_display.WaitForColor(0xff0000);
        if (!option)
            FAIL() << "The popup does not show";
        m_display.Click(option->Center());
        ASSERT_TRUE(Hears("said chose red"));

        m_display.Scroll(m_page.TopLeft() + kList, 2);
        ASSERT_TRUE(m_display.WaitForColor(0x00ff00));
    }

    void Resize()
    {
        const std::string title = IsDocked() ? "Host" : "sample";
        const std::optional<Area> window = m_display.FindWindow(title);
        if (!window)
            FAIL() << "No window is called " << title;
        // A floating page of 300 by 200 grows with its window to 340 by 230. A docked one keeps
        // its width and gains only the 30 in height.
        const int width = m_page.width + (IsDocked() ? 0 : 40);
        const int height = m_page.height + 30;
        m_display.ResizeWindow(title, window->width + 40, window->height + 30);
        ASSERT_TRUE(Hears("said size " + std::to_string(width) + " " + std::to_string(height)));

        Locate(kPageColor);
        // For a floating page this is 330 220, a place outside the old area, so the click lands
        // only if input follows the new size.
        Click({width - 10, height - 10});
        ASSERT_TRUE(Hears("said click " + std::to_string(width - 10) + " " + std::to_string(height - 10)));
    }

    void TalkToTheHost()
    {
        // Quotes, angle brackets and a letter beyond ASCII have to arrive unchanged, whatever
        // escaping the way to the page needs.
        ASSERT_EQ(Do("tell 'ü' \"<a>\""), 0);
        ASSERT_TRUE(Hears("said the host ran 'ü' \"<a>\""));
        ASSERT_EQ(Do("green 128"), 0);
        // 128 is 0x80, the green part added to the page's blue 0x0000ff.
        Locate(0x0080ff);
    }

    void ExpectSandbox()
    {
        const auto isSandboxedRenderer = [](pid_t process) {
            const fs::path folder = "/proc/" + std::to_string(process);
            // Both the command line and the kernel have to agree: "Seccomp:\t2" in the status file
            // means that a system call filter is active for the process.
            return ReadFile(folder / "cmdline").find("--type=renderer") != std::string::npos &&
                   ReadFile(folder / "cmdline").find("--no-sandbox") == std::string::npos &&
                   ReadFile(folder / "status").find("Seccomp:\t2") != std::string::npos;
        };
        EXPECT_TRUE(std::ranges::any_of(DescendantsOf(m_host->Id()), isSandboxedRenderer));
    }

    void ExpectClosed()
    {
        ASSERT_TRUE(HearsUnloaded("sample"));
        EXPECT_THAT(Engines(), testing::IsEmpty());
        // This is the colour that TalkToTheHost left, so that step has to come first. The window
        // may vanish a little after the event, hence the wait.
        EXPECT_TRUE(WaitUntil([&] { return !m_display.FindColor(0x0080ff); }));
    }

    // First the page closes itself. Then the user closes its window, or the host its panel.
    void CloseTwice()
    {
        Click(kCloser);
        ExpectClosed();
        // The new page is expected in the changed colour, not in kPageColor, so the host's setting
        // has to outlast the extension.
        Open(0x0080ff);
        if (IsPanel())
            EXPECT_EQ(Do("unload sample"), 0);
        else
            m_display.CloseWindow("sample");
        ExpectClosed();
    }

    Area m_page;
};

TEST_P(HtmlUse, FromLoadingToClosing)
{
    Install("sample", std::get<1>(GetParam()));
    ASSERT_NO_FATAL_FAILURE(Start(IsQtHost() ? Kind::Qt : Kind::PlainC));
    ASSERT_NO_FATAL_FAILURE(SeeThePage());
    // Start keeps the plain C host from running as root, while the Qt host runs as the test's own
    // user, who may be root.
    if (!IsQtHost())
        ExpectSandbox();
    ASSERT_NO_FATAL_FAILURE(TypeCopyAndPaste());
    ASSERT_NO_FATAL_FAILURE(ChooseAndScroll());
    ASSERT_NO_FATAL_FAILURE(Resize());
    ASSERT_NO_FATAL_FAILURE(TalkToTheHost());
    ASSERT_NO_FATAL_FAILURE(CloseTwice());
    EXPECT_EQ(Quit(), 0);
    EXPECT_THAT(Log(), testing::Not(testing::ContainsRegex("QEXHtmlEngine|Refused")));
}

INSTANTIATE_TEST_SUITE_P(, HtmlUse,
                         testing::Combine(testing::Values("Qt", "PlainC"),
                                          testing::Values("Panel", "Modeless", "ModalDialog")),
                         [](const auto& test) { return std::get<0>(test.param) + "_" + std::get<1>(test.param); });

} // namespace
} // namespace test
