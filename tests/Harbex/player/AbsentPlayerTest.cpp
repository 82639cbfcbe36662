/*
 * With "player" removed before the start, loading, unloading and calling an extension that needs
 * it answer an internal error, while a page still shows its colour and the host terminates without
 * logging an error.
 */
#include "PlayerTest.h"

namespace test {
namespace {

using AbsentPlayerTest = PlayerTest;

TEST_F(AbsentPlayerTest, PlayerExtensionsAreRefusedAndPagesStillRun)
{
    fs::remove(host.root.SystemServiceFolder() / "player");
    Install({.id = "a"});
    InstallPage("page");
    Start({"page"});

    const char* answer = nullptr;
    EXPECT_EQ(HarbexLoadExtension("a"), HarbexErrorCode_internalError);
    EXPECT_EQ(HarbexUnloadExtension("a"), HarbexErrorCode_internalError);
    EXPECT_EQ(HarbexExtensionCall("a", "<invoke/>", &answer), HarbexErrorCode_internalError);
    EXPECT_TRUE(display.WaitForColor(kPageColor));
    EXPECT_EQ(host.Terminate(), HarbexErrorCode_success);
    EXPECT_THAT(host.Errors(), IsEmpty());
}

} // namespace
} // namespace test
