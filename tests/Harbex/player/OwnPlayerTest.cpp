#include "OwnPlayer.h"
#include "PlayerTest.h"

namespace test {
namespace {

class OwnPlayerTest : public PlayerTest {
protected:
    OwnPlayerTest()
    {
        fs::remove(host.root.SystemServiceFolder() / "player");
        host.capabilities = {};
        host.data.yoleVersion = "1.0";
        host.data.StreamWrite = [](void* stream, const void* bytes, unsigned long count) {
            return ToErrorCode(YOLEStreamWrite(static_cast<Opaque_YOLEStream*>(stream), bytes, count));
        };
        host.data.CloseStream = [](void* stream, unsigned long success) {
            return ToErrorCode(YOLEStreamClose(static_cast<Opaque_YOLEStream*>(stream), success));
        };
    }

    static HarbexErrorCode ToErrorCode(YOLEError error)
    {
        return error == kYOLESuccess ? HarbexErrorCode_success : HarbexErrorCode_internalError;
    }
};

TEST_F(OwnPlayerTest, AHostRunsExtensionsInItsOwnPlayerAndKeepsTheirMenus)
{
    std::optional<OwnPlayer> player;
    host.onAllocatePlayer = [&](Opaque_YOLEPlayer** handle, PlayerOptions) {
        *handle = player.emplace().Handle();
        return HarbexErrorCode_success;
    };
    host.onDisposePlayer = [&](Opaque_YOLEPlayer* handle) {
        EXPECT_EQ(handle, player->Handle());
        player.reset();
        return HarbexErrorCode_success;
    };
    // The padding makes it more than one write.
    Install({.id = "a %20?"}, std::string(70000, ' ') + R"(
        Harbex.setPanelMenu(id, '<Menu><MenuItem Id="one" Label="One"/></Menu>');
        extension.addNoticeListener("HarbexFlyoutMenuClick", item => hear(item.menuItemName));
        stage.onMouseDown = () => stage.close();)");
    Install({.id = "b", .type = "Modeless"}, "stage.background = 'red';");
    Start({"a %20?"});

    EXPECT_THAT(host.Calls("SetMenu"), Contains(HasSubstr("One")));
    EXPECT_EQ(HarbexMenuCall("a %20?", "one"), HarbexErrorCode_success);
    EXPECT_EQ(Ask("a %20?", "heard"), R"(["One"])");
    display.Click(display.WaitForWindow("a %20?|Panel").value().Center());
    EXPECT_TRUE(WaitForUnload("a %20?"));

    EXPECT_EQ(HarbexLoadExtension("b"), HarbexErrorCode_success);
    EXPECT_TRUE(display.WaitForWindow("b|Modeless"));
    EXPECT_EQ(host.Terminate(), HarbexErrorCode_success);
    EXPECT_FALSE(player);
    EXPECT_THAT(host.Calls("AllocatePlayer"), ElementsAre("0"));
    EXPECT_THAT(host.Errors(), IsEmpty());
}

TEST_F(OwnPlayerTest, AHostThatGivesNoPlayerFailsTheLoad)
{
    Install({.id = "a"});
    Start();
    EXPECT_EQ(HarbexLoadExtension("a"), HarbexErrorCode_PlayerAllocationFailed);
    EXPECT_THAT(host.Errors(), ElementsAre(HasSubstr("StageManager: Cannot allocate YOLE player. <0>")));
    EXPECT_THAT(host.Calls("DisposePlayer"), IsEmpty());
}

} // namespace
} // namespace test
