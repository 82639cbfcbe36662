#include "CallTest.h"

#include "core/HarbexException.h"

namespace vora::commands {
namespace {

using FactoryTest = CallTest;

TEST_F(FactoryTest, BadCallsAreRefusedBeforeTheyReachTheHost)
{
    Start();
    const struct {
        const char* name;
        Texts arguments;
        const char* outcome = "24 Failed";
    } calls[] = {
        {"HarbexSetMenu", {}},
        {"HarbexSetMenu", {""}},
        {"HarbexSetMenu", {"<Menu/>"}},
        {"HarbexSetMenu", {"not XML"}},
        {"HarbexRequestStateChange", {}},
        {"HarbexRequestStateChange", {""}},
        {"HarbexRequestStateChange", {"HarbexLoseFocus", "more"}},
        {"HarbexRequestStateChange", {"HarbexGoOffline"}},
        {"HarbexRequestStateChange", {"HarbexGoOnline"}},
        {"HarbexRequestStateChange", {"HarbexReskin"}},
        {"HarbexGetSystemPath", {}},
        {"HarbexGetSystemPath", {"harbexuserdatapath"}},
        {"HarbexGetPendingStageManagerId", {"x"}},
        {"HarbexGetNetworkPreferences", {"x"}},
        {"HarbexGetLocalizedValues", {"x"}},
        {"HarbexLaunchBrowser", {"http://a"}, "38 Denied"},
        {"HarbexLaunchBrowser", {""}},
        {"HarbexLaunchBrowser", {"http://a", "http://b"}},
        {"HarbexExecute", {}},
        {"HarbexExecute", {"undeclared"}},
        {"HarbexSetIsLoaded", {"caller"}},
        {"HarbexSetIsLoaded", {"", "1"}},
        {"HarbexSetIsLoaded", {"caller", "true"}},
        {"HarbexSetIsLoaded", {"nobody", "1"}, "22 Failed"},
        {"HarbexLoadExtension", {}},
        {"HarbexDispatchEvent", {"type", "APPLICATION"}},
        {"HarbexDispatchEvent", {"type", "APPLICATION", "app"}},
        {"HarbexDispatchEvent", {"", "APPLICATION", "app", "caller"}},
        {"HarbexDispatchEvent", {"type", "application", "app", "caller"}},
        {"HarbexCheckStartOnEvent", {}},
        {"HarbexCheckStartOnEvent", {""}},
        {"HarbexSetIsSigned", {"caller", "1"}},
        {"HarbexSetIsSigned", {"caller", "1", "1"}},
        {"HarbexAddJob", {"owner", "id", "title", ""}},
        {"HarbexAddJob", {"", "id", "title", "", ""}},
        {"HarbexAddJob", {"owner", "", "title", "", ""}},
        {"HarbexAddJob", {"owner", "id", "", "", ""}},
        {"HarbexRemoveJob", {""}},
        {"HarbexRemoveJob", {"unknown"}, "38 Failed"},
        {"my.BrowserHistory.back", {}, "40"},
    };
    for (const auto& [name, arguments, outcome] : calls)
        EXPECT_EQ(Call(name, arguments), outcome) << name << testing::PrintToString(arguments);
    for (const char* retired : {"Login", "Logout", "GetUserInfo", "TamselCall", "StorePreference", "GetPreference"})
        EXPECT_EQ(Call(std::string("HarbexDYI") + retired, {"x"}), "0") << retired;
    EXPECT_THAT(host.calls, IsEmpty());
    EXPECT_THAT(host.Log(), HasSubstr("HarbexSetIsLoaded of caller failed: SetIsLoaded: Invalid Parameter <true>"));
    EXPECT_THAT(host.Log(), HasSubstr("my.BrowserHistory.back of caller was refused"));
}

TEST_F(FactoryTest, ACallerWithoutARecordIsNotFound)
{
    Start();
    caller = "stranger";
    for (const char* name :
         {"HarbexSetMenu", "HarbexRequestStateChange", "HarbexGetHostEnvironment", "HarbexExecute", "scriptFunction"})
        EXPECT_EQ(Call(name, {"x"}), "22 Failed") << name;
}

TEST_F(FactoryTest, TheHeaderIsRequiredUnlessTheCallIsRawAndTheAnswerIsAppended)
{
    Start();
    IKZMutableString* response = IKZMutableString::Create("before"_kz);
    IKZString* headerless = IKZString::Create(RequestText("HarbexLaunchBrowser", {"http://a"}));

    EXPECT_EQ(factory->HandleCall(caller, "<invoke"_kz, response), HarbexErrorCode_invalidParam);
    EXPECT_EQ(factory->HandleCall(caller, headerless, response), HarbexErrorCode_invalidParam);
    EXPECT_EQ(factory->HandleCall(caller, "<invoke name='BrowserHistory.x'/>"_kz, response), HarbexErrorCode_unknown);
    EXPECT_EQ(factory->HandleRawCall(caller, headerless, response), HarbexErrorCode_internalError);
    EXPECT_EQ(ToUTF8(response), std::string("before") + HAR_BEX_PANEL_CALL_REQUEST_DENIED);

    EXPECT_THROW(factory->HandleCall(caller, nullptr, response), HarbexException);
    host.Terminate();
    EXPECT_THROW(factory->HandleCall(caller, headerless, response), KZNullPtr);
}

TEST_F(FactoryTest, AFailureWhileWritingLeavesNoPartialData)
{
    Start();
    host.AddRecord("odd").requiredRuntimeList = IKZList::Create({"no runtime"_kz});
    EXPECT_EQ(Call("HarbexGetExtensions"), "38 Failed");
}

} // namespace
} // namespace vora::commands
