#include "ui/menu/IMenuService.h"

#include "WindowFixture.h"
#include "commands/CmdUpdatePanelMenuItem.h"
#include "core/HarbexException.h"
#include "support/Palettes.h"
#include "ui/yole/IYoleStageService.h"

namespace vora::services::ui::menu {
namespace {

using commands::CmdUpdatePanelMenuItem;
using testing::HasSubstr;

// A stage with a window and no player.
struct EmptyStage final : yole::IYoleStage {
    explicit EmptyStage(window::INativeWindow* nativeWindow) : window(nativeWindow) {}

    Opaque_YOLEPlayer* GetPlayer() const override { return nullptr; }
    OrvlYOLEStage* GetStageView() const override { return nullptr; }
    window::INativeWindow* GetNativeWindow() const override { return window; }
    void Disconnect() override {}

    window::INativeWindow* window;
};

struct WithPalettes : testing::Test {
    test::Display display;
    test::Palettes palettes;
};

struct MenuServiceTest : WithPalettes, window::WindowFixture {
    void SetUp() override
    {
        palettes.Serve(host);
        ASSERT_EQ(host.SetUp(), HarbexErrorCode_success);
        ASSERT_TRUE(Open({HarbexWindowType_Panel}));
        window->SetWindowActive();
        host.Get<yole::IYoleStageService>()->AddStage(std::make_unique<EmptyStage>(window.get()));
        menus = host.Get<IMenuService>();
        ASSERT_EQ(menus->SetMenu("ext", nullptr, &first), HarbexErrorCode_success);
    }

    void TearDown() override { host.Get<yole::IYoleStageService>()->RemoveStage("ext"); }

    IMenuService* menus;
    HarbexMenuItem deep{"deep", "Deep", nullptr, nullptr, nullptr, true, true};
    HarbexMenuItem innerTwin{"inner", "Twin", nullptr, nullptr, &deep, true, false};
    HarbexMenuItem twin{"outer", "Twin", nullptr, nullptr, nullptr, false, false};
    HarbexMenuItem parent{"parent", "More", nullptr, &innerTwin, &twin, true, false};
    HarbexMenuItem separator{"line", "---", nullptr, nullptr, &parent, false, true};
    HarbexMenuItem first{nullptr, "--", nullptr, nullptr, &separator, true, false};
};

TEST_F(MenuServiceTest, BuildsReplacesAndUpdatesTheFlyout)
{
    EXPECT_EQ(palettes.MenuOf("ext"), "--, ---, More [Twin, Deep (checked)], Twin (disabled)");

    EXPECT_EQ(menus->UpdateMenuItem("ext", "Twin", true, true), HarbexErrorCode_success);
    EXPECT_EQ(menus->UpdateMenuItem("ext", "Deep", false, false), HarbexErrorCode_success);
    EXPECT_EQ(palettes.MenuOf("ext"), "--, ---, More [Twin, Deep (disabled)], Twin (checked)");

    EXPECT_EQ(menus->SetMenu("other", nullptr, nullptr), HarbexErrorCode_internalError);
    EXPECT_EQ(menus->UpdateMenuItem("other", "Twin", true, true), HarbexErrorCode_internalError);
    deep.nameUtf8 = "Cut & Paste";
    EXPECT_EQ(menus->SetMenu("ext", "ignored", &deep), HarbexErrorCode_success);
    EXPECT_EQ(menus->UpdateMenuItem("ext", "Cut & Paste", true, false), HarbexErrorCode_success);
    EXPECT_EQ(palettes.MenuOf("ext"), "Cut && Paste");
}

TEST_F(MenuServiceTest, AChoiceGoesToTheMenuCallAndItsFailureOnlyToTheLog)
{
    const auto isLogged = [&](const char* text) {
        return test::WaitUntil([&] { return host.Log().find(text) != std::string::npos; });
    };

    palettes.Choose(display, "ext", {"More", "Deep"});
    EXPECT_TRUE(isLogged("Error calling MenuCall: HarbexMenuCall returned "));
    EXPECT_THAT(host.Log(), HasSubstr("Extension : ext, inMenuID : deep"));
    EXPECT_THAT(host.Log(), Not(HasSubstr("inMenuID : parent")));
    EXPECT_THAT(palettes.MenuOf("ext"), HasSubstr("Deep (checked)"));

    palettes.Choose(display, "ext", {"--"});
    EXPECT_TRUE(isLogged("Error calling MenuCall: ExtensionId cannot be empty or null"));
}

TEST(CmdUpdatePanelMenuItemTest, ChecksItsInputsAndAnswersTheHostsCode)
{
    test::TestHost host;
    host.results["UpdateMenuItem"] = HarbexErrorCode_unexpectedValue;
    ASSERT_EQ(host.SetUp(), HarbexErrorCode_success);
    host.AddRecord("ext");
    const auto run = [&](IKZString* id, IKZString* label, IKZBool* checked) -> std::string {
        try {
            return std::to_string(
                CmdUpdatePanelMenuItem::Command(host.Context(), id, label, IKZBool::True(), checked)->Execute());
        } catch (const HarbexException& exception) {
            return std::to_string(exception.GetErrorCode()) + " " + ToUTF8(exception.GetMessage());
        }
    };

    EXPECT_EQ(run("ext"_kz, ""_kz, IKZBool::False()), "24 menuItemLabel not set");
    EXPECT_EQ(run("ext"_kz, "A"_kz, nullptr), "24 check not set");
    EXPECT_EQ(run("other"_kz, "A"_kz, IKZBool::False()), "22 Extension not found: other");
    EXPECT_EQ(run("ext"_kz, "A"_kz, IKZBool::False()), "25");
    EXPECT_THAT(host.Calls("UpdateMenuItem"), testing::ElementsAre("ext|A|1|0"));
}

} // namespace
} // namespace vora::services::ui::menu
