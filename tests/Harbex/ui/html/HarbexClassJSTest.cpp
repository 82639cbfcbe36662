#include "ui/html/HarbexClassJS.h"

#include "support/ExtensionFolder.h"
#include "support/ScriptedLauncher.h"
#include "support/TestHost.h"
#include "ui/html/ScriptValues.h"

#include <gmock/gmock.h>

namespace vora::dom {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// The order of an object's members does not count.
MATCHER_P(IsJSON, expected, "")
{
    *result_listener << ToUTF8(arg);
    return AreEqual(JSON::Read(arg), JSON::Read(IKZString::Create(expected)));
}

class ScriptApi : public testing::Test {
protected:
    HarbexClassJS& Start()
    {
        EXPECT_EQ(m_host.SetUp(), HarbexErrorCode_success);
        return *HarbexClassJS::getInstance(m_host.Context());
    }

    test::TestHost m_host;
    test::fs::path m_folder = test::InstallExtension(m_host.root, {.id = "a", .size = {{300, 100}}, .menu = "A"});
};

TEST_F(ScriptApi, DescribesTheHostWithWhateverColoursItHas)
{
    auto* environment = KZDynamicCast<IKZMutableMap>(JSON::Read(Start().getHostEnvironment("a"_kz)));
    EXPECT_THAT(ToUTF8(JSON::Write(environment->Get("appSkinInfo"_kz))), HasSubstr(R"("green":20)"));
    EXPECT_THAT(JSON::Write(environment->Remove("appSkinInfo"_kz)), IsJSON(R"({
        "appId": "TestHost", "appName": "TestHost", "appVersion": "12.3.4", "appLocale": "en_US",
        "appUILocale": "en_US", "isAppOnline": true})"));

    HarbexGradientStop stops[] = {{0.25F, {1, 2, 3, 0.5F}}, {1, {}}};
    HarbexUIColor gradient{.type = HarbexColorType_Gradient, .gradientColor = {{}, 0.5F, 1, 2, stops}};
    const HarbexSkinInfo partial{12, "Sans", &gradient, nullptr, nullptr, &m_host.color};
    EXPECT_THAT(JSON::Write(SkinToObject(&partial)), IsJSON(R"({
        "baseFontFamily": "Sans", "baseFontSize": 12,
        "appBarBackgroundColor": {"type": 2, "antialiasLevel": 0, "color": {
            "type": 0, "direction": {"x": 0.5, "y": 1}, "numStops": 2,
            "arrGradientStop": {"offset": 0.25, "color": {"red": 1, "green": 2, "blue": 3, "alpha": 0.5}}}},
        "panelBackgroundColorSRGB":
            {"type": 1, "antialiasLevel": 2, "color": {"red": 10, "green": 20, "blue": 30, "alpha": 255}},
        "systemHighlightColor": {"red": 0, "green": 0, "blue": 0, "alpha": 0}})"));

    gradient.gradientColor.stops = nullptr;
    EXPECT_THAT(JSON::Write(createUIColorMap(&gradient)), IsJSON(R"({"type": 2, "antialiasLevel": 0,
        "color": {"type": 0, "direction": {"x": 0.5, "y": 1}, "numStops": 2}})"));
    gradient.type = HarbexColorType_None;
    EXPECT_THAT(JSON::Write(createUIColorMap(&gradient)), IsJSON(R"({"type": 0, "antialiasLevel": 0})"));
}

TEST_F(ScriptApi, ListsExtensionsWithoutTheValuesTheyLack)
{
    test::InstallExtension(m_host.root, {.id = "b"});
    const HarbexClassJS& api = Start();
    const std::string listed = ToUTF8(api.getExtensions(R"(["a", "unknown"])"_kz));
    EXPECT_THAT(listed,
                testing::MatchesRegex(R"(\[\{"id":"a","name":"A","mainPath":"[^"]*index.html","basePath":"[^"]*",)"
                                      R"("windowType":"Panel","width":300,"height":100,"defaultExtensionDataXML":"",)"
                                      R"("specialExtensionDataXML":"","requiredRuntimeList":\[.*"lowerBound".*\],)"
                                      R"("isAutoVisible":true,"isPluginExtension":false\}\])"));

    for (IKZString* all : {""_kz, "[]"_kz})
        EXPECT_EQ(KZDynamicCast<IKZList>(JSON::Read(api.getExtensions(all)))->Count(), 2);
    for (IKZString* malformed : {"[1]"_kz, "[null]"_kz, "null"_kz, "{}"_kz, "a"_kz})
        EXPECT_EQ(ToUTF8(api.getExtensions(malformed)), "Unknown Exception occured");
}

TEST_F(ScriptApi, AnswersLocalisedTextsEvenForAKeyWithoutOne)
{
    test::WriteFile(m_folder / "locale/en_US/messages.properties", "title=Größe \"1\"\nbare\nempty=\n");
    const HarbexClassJS& api = Start();
    for (IKZString* texts : {api.initResourceBundle("a"_kz), api.getLocalizedValues("a"_kz)})
        EXPECT_THAT(texts, IsJSON(R"({"title": "Größe \"1\"", "bare": "", "empty": ""})"));

    EXPECT_EQ(ToUTF8(api.getLocalizedValues("unknown"_kz)), "HarbexErrorCode_internalError");
    EXPECT_THAT(
        m_host.Errors(),
        testing::Contains("getLocalizedValues: HarbexErrorCode_internalError (result != HarbexErrorCode_success)"));
}

TEST_F(ScriptApi, AnswersPathsPreferencesAndCapabilities)
{
    m_host.root.Install("StageManager");
    const HarbexClassJS& api = Start();
    const auto path = [&](const char* keyword) {
        return ToUTF8(api.getSystemPath("a"_kz, IKZString::Create(keyword)));
    };
    EXPECT_THAT(path("extension"), testing::MatchesRegex("file:///.*/extensions/a/?"));
    EXPECT_EQ(path("application"), path("extension"));
    EXPECT_THAT(path("myDocuments"), HasSubstr("/Documents"));
    EXPECT_EQ(path("temp"), "Invalid Input Params");
    EXPECT_THAT(test::ReadFile(ToUTF8(api.dumpInstallationInfo())), HasSubstr("TestHost"));

    m_host.Get<IAppServices>()->SetAppOnline(false);
    EXPECT_THAT(api.getNetworkPreferences("a"_kz),
                IsJSON(R"({"isAppOnline": false, "isUserOnline": true, "isAdminOnline": true})"));
    EXPECT_EQ(api.getSkelwinOptInState(), -1);
    EXPECT_THAT(api.getSkelwinEnvironment(), IsJSON(R"({"productFamily": "DY7", "userGuid": ""})"));

    EXPECT_THAT(ToUTF8(api.getHostCapabilities("a"_kz)), HasSubstr(R"("SUPPORT_HTML_EXTENSIONS":true)"));
    m_host.results["GetHostCapabilities"] = HarbexErrorCode_unknown;
    EXPECT_THAT(api.getHostCapabilities("a"_kz), IsJSON(R"({"EXTENDED_PANEL_MENU": false, "EXTENDED_PANEL_ICONS": false,
        "DELEGATE_YOLE_ENGINE": false, "SUPPORT_HTML_EXTENSIONS": false})"));
}

TEST_F(ScriptApi, PassesSignInCallsToTheLauncherAndDecodesItsToken)
{
    m_host.logLevel = IKZLog::kAll;
    test::ScriptedLauncher launcher(m_host.root);
    launcher.On("YDMConnect", {0, "ref"});
    launcher.On("YDMFetchAccounts", {0, "accounts"});
    launcher.On("YDMDisconnect", {7});
    const HarbexClassJS& api = Start();

    IKZString* reference = api.ydmConnect("a"_kz);
    EXPECT_EQ(ToUTF8(reference), "ref");
    EXPECT_EQ(ToUTF8(api.ydmFetchAccounts("a"_kz, reference, "client"_kz)), "accounts");
    launcher.On("YDMFetchAccounts", {100, "No identity provider is available"});
    EXPECT_EQ(ToUTF8(api.ydmFetchAccounts("a"_kz, reference, "client"_kz)), "");
    EXPECT_EQ(api.ydmFetchAccessToken("a"_kz, reference, "client"_kz, "secret"_kz, "user"_kz, ""_kz, "scope"_kz), 0);
    EXPECT_THAT(launcher.Calls("YDMFetchAccessToken"), ElementsAre(testing::IsSupersetOf({"ref", "secret", "scope"})));
    EXPECT_EQ(api.ydmDisconnect("a"_kz, reference), 7);

    const event::Event token{"t", HarbexEventScope_Global, "app", "a", "<r><details>eyJhIjoxfQ==</details></r>"};
    EXPECT_THAT(HarbexClassJS::processFetchAccessTokenEvent(token),
                IsJSON(R"({"type": "t", "scope": 0, "appId": "app", "extensionId": "a", "data": "{\"a\":1}"})"));

    api.ydmSetProxyCredentials("a"_kz, "name"_kz, "secret"_kz);
    const event::Event damaged{"t", HarbexEventScope_Global, "app", "a", "<r><details>secret</r>"};
    EXPECT_THROW(HarbexClassJS::processFetchAccessTokenEvent(damaged), KZNullPtr);
    EXPECT_THAT(m_host.Log(), Not(testing::ContainsRegex(R"(secret|eyJhIjoxfQ|"a":1)")));
    m_host.Terminate();
}

} // namespace
} // namespace vora::dom
