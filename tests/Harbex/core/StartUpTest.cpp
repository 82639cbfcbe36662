/*
 * Runs the library's setup and termination as a host does and checks the result codes, the log and
 * what is left afterwards. The test host supplies the records and callbacks, and its results can
 * be changed to make a step fail. Several tests end with a setup that succeeds, because a failed
 * one must leave the process able to start again. Extensions are installed as files below the
 * host's root before the setup that looks for them.
 */
#include "core/HarbexException.h"
#include "support/ExtensionFolder.h"
#include "support/TestHost.h"

#include <gmock/gmock.h>

namespace {

using namespace testing;
using namespace vora;

struct StartUp : Test {
    test::TestHost host;
};

TEST_F(StartUp, EveryServiceIsThereUnderItsId)
{
    ASSERT_EQ(host.SetUp(), 0);
    // The ids are texts that other code looks services up by, and they follow no single pattern:
    // some use dots, some colons, and one is a bare name. Changing one breaks every lookup that
    // still uses the old text.
    for (const char* id : {
             "vora::services::IInfoDumper",
             "vora::services::environment::IHostEnvironment",
             "vora.stagemanager.IStageManagerRegistry",
             "vora.job.IJobManager",
             "vora.event.IEventFactory",
             "vora::services::harbex::IPreferencesService",
             "vora::internal::IAsyncEventManager",
             "vora.internal.IDYServiceManager",
             "vora.event.IEventManager",
             "AppServices",
             "vora::services::ui::yole::IYoleStageService",
             "vora::services::ui::yole::IYoleService",
             "vora::services::ui::menu::IMenuService",
             "vora.services.harbex.IVerificationService",
             "vora::services::ui::html::IHtmlService",
             "vora::services::ui::IUIService",
             "vora.internal.IApplicationCallbacks",
             "vora.services.harbex.ILocalizationService",
             "vora.extension.IExtensionRegistry",
             "vora.services.extensioncalls.IExtensionCallCommandFactory",
             "vora.internal.IStageManagerController",
             "vora::services::debug::IDebugHandler",
             "vora.services.harbex.ICompatibility",
             "vora::harbex::application::IExtensionHandler",
             "vora.extension.IExtensionLoadService",
             "vora.extension.IExtensionUpdateManager",
             "vora.services.harbex.IYDMService",
             "vora.services.harbex.ISkelwinService",
         })
        EXPECT_NO_THROW(host.Context()->GetService(IKZString::Create(id))) << id;
    EXPECT_EQ(host.Terminate(), 0);
    EXPECT_THAT(host.Errors(), IsEmpty());
    // After termination there is no instance left, and asking for it throws instead of creating a
    // new one.
    EXPECT_THROW(vora::internal::IHarbex::GetInstance(), HarbexException);
}

TEST_F(StartUp, ASecondSetupShutsTheLibraryDown)
{
    ASSERT_EQ(host.SetUp(), 0);
    // The second call does more than fail: it also ends the running library. That is why the
    // termination after it answers 38, as it would without any setup, and why the next setup
    // succeeds.
    EXPECT_EQ(host.SetUp(), 21);
    EXPECT_EQ(host.Terminate(), 38);
    EXPECT_EQ(host.SetUp(), 0);
    EXPECT_EQ(host.Terminate(), 0);
    EXPECT_THAT(host.Errors(),
                ElementsAre("HarbexSetup: HarbexErrorCode_multipleSetupCallsNotAllowed (HarbexSetup called again "
                            "without calling HarbexTerminate)",
                            "HarbexTerminate: HarbexErrorCode_internalError (HarbexSetup must be called first)"));
}

TEST_F(StartUp, UnusableRecordsAreRefusedAndLeaveNothingBehind)
{
    ASSERT_EQ(host.SetUp(), 0);
    host.Terminate();
    // Each of the three texts is set to null in a fresh copy of the valid record, so that one
    // missing field at a time causes the refusal.
    for (auto field : {&HarbexHostData::appName, &HarbexHostData::appVersion, &HarbexHostData::locale}) {
        HarbexHostData data = host.data;
        data.*field = nullptr;
        EXPECT_EQ(HarbexSetup(&data, &host.skin, 0), 24);
    }
    EXPECT_EQ(HarbexSetup(nullptr, &host.skin, 0), 24);
    EXPECT_EQ(HarbexSetup(&host.data, nullptr, 0), 24);
    // Three missing texts and two missing records make five errors, all with the same ending.
    EXPECT_THAT(host.Errors(), AllOf(SizeIs(5), testing::Each(EndsWith("(HostData/SkinInfo invalid)"))));

    // The highest version accepted is 4, so 5 is the nearest value that must be refused.
    host.data.version = 5;
    EXPECT_EQ(host.SetUp(), 46);
    EXPECT_EQ(host.Errors().back(), "HarbexSetup: HarbexErrorCode_unknown (HarbexSetup incompatible version number. "
                                    "Expected 4 or lower, but was 5.)");
    host.data.version = 4;
    // The byte 0xff occurs in no valid UTF-8 text. The record passes the check for null and fails
    // later, when the name is decoded, hence the other code.
    host.data.appName = "not UTF-8 \xff";
    EXPECT_EQ(host.SetUp(), 40);
    EXPECT_EQ(host.Errors().back(), "HarbexSetup: decode failed");
    host.data.appName = "TestHost";
    // The same process can still be set up after eight refusals of various kinds.
    EXPECT_EQ(host.SetUp(), 0);
}

TEST_F(StartUp, OnlyOneMeansOffline)
{
    ASSERT_EQ(host.SetUp(true), 0);
    EXPECT_FALSE(host.Get<IAppServices>()->IsAppOnline());
    // The whole 64-bit value has to be compared with 1. The lower 32 bits of 0x100000001 are 1, so
    // a value cut to 32 bits would be taken for offline.
    for (int64_t value : {int64_t{2}, int64_t{0x100000001}}) {
        // Ends the library of the round before, since a setup on top of a running one is refused.
        host.Terminate();
        ASSERT_EQ(HarbexSetup(&host.data, &host.skin, value), 0);
        EXPECT_TRUE(host.Get<IAppServices>()->IsAppOnline());
    }
}

TEST_F(StartUp, AnExtensionThatTheHostDeclinesIsForgotten)
{
    for (const char* id : {"a", "b", "c"})
        InstallExtension(host.root, {.id = id, .menu = id});
    InstallExtension(host.root, {.id = "d", .menu = "d", .menuPlacement = "Tools"});
    InstallExtension(host.root, {.id = "e", .menu = "e", .menuPlacement = "Emptied"});
    // The host declines b and e. All five are offered to it, and 5 - 2 = 3 services remain.
    host.onRegisterExtension = [](std::string_view id, auto...) {
        return HarbexErrorCode(id == "b" || id == "e" ? 20 : 0);
    };
    ASSERT_EQ(host.SetUp(), 0);

    EXPECT_THAT(host.Calls("RegisterExtension"), UnorderedElementsAre("a", "b", "c", "d", "e"));
    EXPECT_EQ(host.Get<IAppServices>()->GetTotalServices(), 3);
    // The menu without a placement holds a and c but not b, and "Tools" holds d. "Emptied" would
    // have held e alone, so SetMenu is not called for it at all.
    EXPECT_THAT(host.Calls("SetMenu"), UnorderedElementsAre(MatchesRegex(R"(.null.\|.null.\|[^}]*'a'\},[^}]*'c'\}\])"),
                                                            StartsWith("(null)|Tools|")));
    EXPECT_THAT(host.Log(),
                AllOf(HasSubstr("Number of extensions found : 5 "), HasSubstr("Service: b not registered properly.")));
}

TEST_F(StartUp, ARefusedMenuUndoesEverything)
{
    InstallExtension(host.root, {.id = "a", .menu = "A", .menuPlacement = "Tools"});
    // Whatever code the host gives for the menu, here 40, the setup answers with its own, 23.
    host.results["SetMenu"] = 40;
    EXPECT_EQ(host.SetUp(), 23);
    EXPECT_THAT(host.Errors(), ElementsAre(EndsWith("(Unable to create Extension Menu for CustomPlacement : Tools)")));
    // By the time the menu is refused the extension has been registered, so the setup has to take
    // back work already done, down to the instance itself.
    EXPECT_THROW(vora::internal::IHarbex::GetInstance(), HarbexException);
    // Without the forced result the same installation starts, which shows that nothing of the
    // failed attempt is in the way.
    host.results.clear();
    EXPECT_EQ(host.SetUp(), 0);
}

TEST_F(StartUp, CallsFromInsideTheSetupAreRefusedWithoutHarm)
{
    InstallExtension(host.root, {.id = "a"});
    // The callback runs while the outer setup is still under way. Both calls must fail without
    // ending it, unlike a second setup after the first has finished.
    host.onRegisterExtension = [&](auto...) {
        EXPECT_EQ(HarbexSetup(&host.data, &host.skin, 0), 40);
        EXPECT_EQ(HarbexTerminate(), 38);
        return HarbexErrorCode_success;
    };
    ASSERT_EQ(host.SetUp(), 0);
    // The extension during whose registration the calls were made is registered all the same.
    EXPECT_NE(host.Record("a"), nullptr);
}

} // namespace
