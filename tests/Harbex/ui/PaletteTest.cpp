#include "ui/window/Palette.h"
#include "QuibFixture.h"
#include "WindowFixture.h"
#include "platform/Application.h"
#include "support/Files.h"

#include <QWidget>

namespace vora::services::ui::window {
namespace {

struct WithPalette : testing::Test {
    test::TempFolder folder;
    test::ScopedVariable platform{"QT_QPA_PLATFORM", "offscreen"};
    test::ScopedVariable runtimeFolder{"XDG_RUNTIME_DIR", folder.Path()};
    std::unique_ptr<QWidget> widget;
};

// Palettes of the stand-in framework, whose dock and tab pane the test sets apart.
struct PaletteTest : WithPalette, WindowFixture {
    void SetUp() override
    {
        ASSERT_TRUE(platform::EnsureApplication());
        widget = std::make_unique<QWidget>();
        test::quib::AddPalette(widget.get());
        host.onGetPanel = [this](const char*, void** panelView, HarbexHtmlViewCallbacks*) {
            *panelView = widget.get();
            return HarbexErrorCode_success;
        };
        ASSERT_EQ(host.SetUp(), HarbexErrorCode_success);
    }
};

const struct {
    const char* name;
    int32_t tabPaneMode;
    int32_t dockMode;
    bool isExpanded;
} kModes[] = {
    {"both expanded", kQUIBTabPaneExpanded, kQUIBDockExpanded, true},
    {"the tab pane collapsed", kQUIBTabPaneCollapsed, kQUIBDockExpanded, false},
    {"the dock collapsed", kQUIBTabPaneExpanded, kQUIBDockCollapsed, false},
};

TEST_F(PaletteTest, IsExpandedOnlyWhileItsTabPaneAndItsDockAre)
{
    const std::optional<Palette> palette = Palette::From(widget.get());
    ASSERT_TRUE(palette);
    for (const auto& [name, tabPaneMode, dockMode, isExpanded] : kModes) {
        test::quib::SetModes(widget.get(), tabPaneMode, dockMode);
        EXPECT_EQ(palette->IsExpanded(), isExpanded) << name;
    }
}

// A palette out of sight at the end of a layout is unloaded only while it is expanded, since a collapsed one still
// shows its title bar.
TEST_F(PaletteTest, ALayoutUnloadsAPaletteOutOfSightOnlyWhileItIsExpanded)
{
    for (const auto& [name, tabPaneMode, dockMode, isExpanded] : kModes) {
        test::quib::SetModes(widget.get(), tabPaneMode, dockMode);
        window.reset();
        ASSERT_TRUE(Open({HarbexWindowType_Panel, kOnHide}));
        EXPECT_FALSE(window->IsWindowVisible());
        // The first layout is the one that puts the palette in place.
        for (int layout = 0; layout < 2; ++layout)
            test::quib::EndLayout();
        EXPECT_EQ(TakeUnloads(), isExpanded ? 1 : 0) << name;
    }
}

} // namespace
} // namespace vora::services::ui::window
