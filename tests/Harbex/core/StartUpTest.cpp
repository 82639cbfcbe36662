#include "support/TestHost.h"

#include <gmock/gmock.h>

namespace {

using namespace testing;

TEST(StartUp, ASecondSetupShutsTheLibraryDown)
{
    test::TestHost host;
    ASSERT_EQ(host.SetUp(), 0);
    EXPECT_EQ(host.SetUp(), 21);
    EXPECT_EQ(host.Terminate(), 38);
    EXPECT_EQ(host.SetUp(), 0);
    EXPECT_EQ(host.Terminate(), 0);
    EXPECT_THAT(host.Errors(),
                ElementsAre("HarbexSetup: HarbexErrorCode_multipleSetupCallsNotAllowed (HarbexSetup called again "
                            "without calling HarbexTerminate)",
                            "HarbexTerminate: HarbexErrorCode_internalError (HarbexSetup must be called first)"));
}

} // namespace
