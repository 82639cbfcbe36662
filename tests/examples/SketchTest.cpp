/*
 * Runs the built program as a separate process on a test display and judges it by window titles,
 * pixel colors, exit code and log. The fixture installs the staged entries in a test root first.
 * One test asks for a screenshot; the other clicks and types in the windows, closes them, and
 * reads the log once the process has ended.
 */
#include "support/Display.h"
#include "support/Wait.h"

#include <gmock/gmock.h>

namespace test {
namespace {

constexpr Rgb kLightPanel = 0xF5F6F9;
constexpr Rgb kSheet = 0xFDF6EC;
constexpr Rgb kPurpleSwatch = 0x9B5DE5;
constexpr Rgb kConsoleSquare = 0x123456;
constexpr Rgb kTallyDot = 0x2A9D8F;

// The example host on the staged samples.
struct SketchTest : testing::Test {
    SketchTest()
    {
        for (const char* entry : {"extensions", "html", "lib", "player", "StageManager"})
            root.Install(entry);
    }

    std::string Log() const { return ReadFile(root.LogFolder() / "vora4-Sketch.log"); }

    const std::string program = BuildFolder() / "examples/sketch";
    Display display;
    TestRoot root;
};

TEST_F(SketchTest, OpensEverySampleForAScreenshot)
{
    const Outcome outcome = RunProgram({program, "--screenshot", root.Path() / "screenshot.png"});

    EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
    EXPECT_THAT(ReadFile(root.Path() / "screenshot.png"), testing::StartsWith("\x89PNG"));
    EXPECT_THAT(Log(), testing::Not(testing::HasSubstr("ERROR")));
}

TEST_F(SketchTest, TheSamplesDrawOnTheCanvasAndFollowTheSkin)
{
    Process sketch({program});
    const Area swatch = display.WaitForColor(kPurpleSwatch).value();
    const Area console = display.WaitForWindow("Script Console").value();
    const Area window = display.WaitForWindow("Sketch").value();
    const Spot sheetCorner = display.FindColor(kSheet).value().TopLeft();

    const Spot scriptField{console.Center().x, console.y + console.height - 30};
    ASSERT_TRUE(WaitUntil([&] { return display.PixelAt(console.TopLeft()) != 0xFFFFFF; }));
    display.Click(scriptField);
    // Typing waits for the console to be active, or the keys could go to another window.
    ASSERT_TRUE(display.WaitForActiveWindow("Script Console"));
    display.Type("canvas.add('square', '#123456', 30, 30, 40)");
    display.Press("Return");
    // The square is added at 30, 30 and shows 10 pixels in from the sheet's corner, so that corner
    // is canvas point 20, 20.
    EXPECT_EQ(display.WaitForColor(kConsoleSquare), (Area{sheetCorner.x + 10, sheetCorner.y + 10, 40, 40}));

    display.CloseWindow("Script Console");
    display.Click(swatch.Center());
    // While the color is not found, the swatch's old place stands in for it.
    EXPECT_TRUE(
        WaitUntil([&] { return display.FindColor(kPurpleSwatch).value_or(swatch).x < window.Center().x + 160; }));

    display.Click({swatch.x, window.y + window.height - 30});
    EXPECT_TRUE(display.WaitForColor(kTallyDot));

    ASSERT_TRUE(display.WaitForActiveWindow("Sketch"));
    display.Press("alt+v");
    display.Press("l");
    // Reads 4 pixels left of the swatch's first place, to get the panel and not the swatch.
    EXPECT_TRUE(WaitUntil([&] { return display.PixelAt({swatch.x - 4, swatch.Center().y}) == kLightPanel; }));

    display.CloseWindow("Sketch");
    EXPECT_EQ(sketch.Wait(), 0) << sketch.Output();
    EXPECT_THAT(Log(), testing::Not(testing::HasSubstr("ERROR")));
}

} // namespace
} // namespace test
