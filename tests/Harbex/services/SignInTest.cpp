#include "services/IYDMService.h"

#include "ScriptedHost.h"
#include "commands/CmdYDMSetProxyCredentials.h"
#include "event/Event.h"
#include "support/Wait.h"

namespace vora::services::harbex {
namespace {

using namespace testing;

class SignInTest : public test::ScriptedHost {
protected:
    void SetUp() override
    {
        s_tokens.clear();
        m_host.logLevel = IKZLog::kAll;
        ASSERT_EQ(m_host.SetUp(), 0);
    }

    static void OnToken(const char* token) { s_tokens.emplace_back(token); }

    void Answer(const std::string& data)
    {
        m_launcher.Emit(event::EVENT_TYPE_VORA_INTERNAL_FETCH_ACCESS_TOKEN, data);
        test::RunPending();
    }

    static inline Texts s_tokens;
};

TEST_F(SignInTest, EachCallReachesTheLauncherAndAnswersItsStatus)
{
    m_launcher.On("YDMConnect", {0, "reference"});
    m_launcher.On("YDMFetchAccounts", {0, "<accounts/>"});
    m_launcher.On("YDMFetchAccessToken", {12, "x"});
    m_launcher.On("YDMSetProxyCredentials", {13, "x"});
    m_launcher.On("YDMDisconnect", {14, "x"});
    const char *reference = nullptr, *accounts = nullptr;

    EXPECT_EQ(HarbexYDMConnect("caller", &reference), 0);
    EXPECT_EQ(HarbexYDMFetchAccounts("caller", reference, "client", &accounts), 0);
    EXPECT_EQ(HarbexYDMFetchAccessToken("caller", reference, "client", "secret", "user", OnToken, nullptr, "scope"),
              12);
    EXPECT_EQ(HarbexYDMSetProxyCredentials("caller", " name ", ""), 13);
    EXPECT_EQ(HarbexYDMDisconnect("caller", reference), 14);

    EXPECT_STREQ(accounts, "<accounts/>");
    const std::pair<const char*, Texts> expected[] = {
        {"YDMConnect", {"caller", "1"}},
        {"YDMFetchAccounts", {"caller", "reference", "client"}},
        {"YDMFetchAccessToken", {"caller", "reference", "client", "secret", "user", "", "scope"}},
        {"YDMSetProxyCredentials", {"caller", " name ", ""}},
        {"YDMDisconnect", {"caller", "reference"}},
    };
    for (const auto& [function, arguments] : expected)
        EXPECT_THAT(m_launcher.Calls(function), ElementsAre(arguments)) << function;
}

TEST_F(SignInTest, AFailureIsNotPassedOffAsAReferenceOrAsAccounts)
{
    m_launcher.On("YDMConnect", {100, "No identity provider is available"});
    m_launcher.On("YDMFetchAccounts", {100, "No identity provider is available"});
    const char *reference = nullptr, *accounts = nullptr;
    EXPECT_EQ(HarbexYDMConnect("caller", &reference), 100);
    EXPECT_EQ(HarbexYDMFetchAccounts("caller", "reference", "client", &accounts), 100);
    EXPECT_STREQ(reference, "");
    EXPECT_STREQ(accounts, "");
}

TEST_F(SignInTest, IncompleteRequestsAreNotSent)
{
    auto* service = m_host.Get<IYDMService>();
    EXPECT_EQ(FailureOf([&] { service->Disconnect(nullptr, nullptr); }), "24 YDMService, inCallerID not specified");
    EXPECT_EQ(FailureOf([&] { service->Disconnect("", "a"); }), "24 CmdYDMDisconnectImpl, extensionID not specified");
    EXPECT_EQ(FailureOf([&] { service->FetchAccessToken("a", "b", "c", "d", "e", nullptr, "f", "g"); }),
              "24 YDMService, inCallback not specified");
    EXPECT_EQ(service->SetProxyCredentials("a", " \t", "password"), 1);
    EXPECT_EQ(
        FailureOf([&] { commands::CmdYDMSetProxyCredentials::Command(m_host.Context(), "a"_kz, " "_kz, "c"_kz); }),
        "24 CmdYDMSetProxyCredentialsImpl, proxyUsername not specified");

    for (const char* function : {"YDMDisconnect", "YDMFetchAccessToken", "YDMSetProxyCredentials"})
        EXPECT_THAT(m_launcher.Calls(function), IsEmpty());
}

TEST_F(SignInTest, TokensReachTheCallbackOnceThereIsOne)
{
    Answer("<a><details>ZWFybHk=</details></a>");
    HarbexYDMFetchAccessToken("a", "b", "c", "d", "e", OnToken, nullptr, nullptr);
    for (const char* data :
         {"<a><details>Zmlyc3Q=</details></a>", "no XML", "<a/>", "<a><details>bGFzdA==</details></a>"})
        Answer(data);
    EXPECT_THAT(s_tokens, ElementsAre("first", "", "last"));
}

TEST_F(SignInTest, NoSecretReachesTheLogEvenWhenThingsGoWrong)
{
    const auto echo = [](const Texts& arguments) {
        return test::ScriptedLauncher::Answer{1, PrintToString(arguments)};
    };
    m_launcher.On("YDMFetchAccessToken", echo);
    m_launcher.On("YDMSetProxyCredentials", echo);
    for (const char* secret : {"SECRET", "SECRET\xff"}) {
        HarbexYDMFetchAccessToken("caller", "reference", "client", secret, "user", OnToken, nullptr, nullptr);
        HarbexYDMSetProxyCredentials("caller", secret, secret);
    }
    for (const char* data :
         {"<a><details>U0VDUkVU</details></a>", "<a><details>U0VDUkVU</a>", "<a>U0VDUkVU\xff</a>", "<a>&U0VDUkVU;</a>"})
        Answer(data);

    EXPECT_THAT(s_tokens, ElementsAre("SECRET"));
    EXPECT_THAT(m_host.Log(), AllOf(HasSubstr("YDMFetchAccessTokenRequest, ExtensionId = 'caller'"),
                                    Not(HasSubstr("SECRET")), Not(HasSubstr("U0VDUkVU"))));
}

} // namespace
} // namespace vora::services::harbex
