#include "PlayerTest.h"

#include "support/PreferenceFiles.h"

#include <sys/stat.h>

namespace test {
namespace {

class ScriptApiTest : public PlayerTest {
protected:
    using Cases = std::vector<std::pair<std::string, testing::Matcher<std::string>>>;

    void Check(const Cases& cases)
    {
        for (const auto& [expression, expected] : cases)
            EXPECT_THAT(Ask("a", expression), expected) << expression;
    }
};

TEST_F(ScriptApiTest, Queries)
{
    // Garbage may be collected at any allocation. Here it is collected at every one, in the stage manager's script and
    // in the player's own as the calls pass through them.
    const ScopedVariable collecting("QV4_MM_AGGRESSIVE_GC", "1");
    WriteFile(InstallExtension(host.root, {.id = "a"}) / "locale/messages.properties", "greeting=Grüß dich\n");
    Install({.id = "a"});
    WritePreferences(UserPreferences(host.root, "com.orvel.OrvelOnlineHelp"),
                     "<key>OrvelOnlineDefault</key><string>0</string>");
    WritePreferences(ByHostPreferences(host.root, "com.orvel.skelwin"), R"(
        <key>GUID</key><string>guid-1</string>
        <key>VQ</key><dict><key>OptIn</key><string>1</string></dict>
        <key>VQSkelwin</key><dict><key>Other</key><dict><key>level</key><integer>7</integer></dict></dict>)");
    Start({"a"});

    Check({
        {"String(Harbex)", "[DOMObject HarbexClass]"},
        {"Harbex.getPendingStageManagerId(id)", "STAGE_MANAGER_0"},
        {"Harbex.checkLoadingQueue('STAGE_MANAGER_0')", "[]"},
        {"Harbex.getLocalizedValues(id)", R"([["greeting","Grüß dich"]])"},
        {"Harbex.getNetworkPreferences(id)", "[true,false,true]"},
        {"Harbex.getSystemPath(id, 'HarbexApplicationPath')", testing::MatchesRegex("file:///.*/extensions/a")},
        {"Harbex.getHostCapabilities(id)", HasSubstr(R"(<capability name="DELEGATE_YOLE_ENGINE" value="true"/>)")},
        {"Harbex.getHiDPIMode(10, '20')", "1"},
        {"Harbex.getSkelwinOptInState()", "1"},
        {"Harbex.getSkelwinEnvironment()[1]", "guid-1"},
        {"[Harbex.getSkelwinHostAppInfo('Other'), Harbex.getSkelwinHostAppInfo('None')]", R"([{"level":"7"},{}])"},
        {"player.load(Harbex.dumpInstallationInfo().nativePath)", HasSubstr("Major Version:1")},
        {"extension.call('HarbexGetNetworkPreferences').userOnlinePreference", "false"},
        {"extension.call('HarbexLaunchBrowser', 'http://x')", "Error: HarbexLaunchBrowser: HarbexRequestDenied"},
    });
}

TEST_F(ScriptApiTest, ALoadTakesNeitherAPipeNorADevice)
{
    Install({.id = "a"});
    Start({"a"});
    const fs::path pipe = host.root.Path() / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    std::string answer;
    EXPECT_TRUE(EndsWithoutWaitingFor(pipe, [&] { answer = Ask("a", "player.load('" + pipe.string() + "')"); }));
    EXPECT_EQ(answer, "Error: Cannot load " + pipe.string());
    EXPECT_EQ(Ask("a", "player.load('/dev/null')"), "Error: Cannot load /dev/null");
}

// The largest script text that the player takes: 64 MiB.
constexpr int64_t kMaxScriptSize = int64_t{64} << 20;

TEST_F(ScriptApiTest, ALoadTakesAFileOfUpTo64MiB)
{
    Install({.id = "a"});
    Start({"a"});
    const fs::path file = host.root.Path() / "large.js";
    WriteFile(file, std::string(kMaxScriptSize, 'a'));
    EXPECT_EQ(Ask("a", "player.load('" + file.string() + "').length"), std::to_string(kMaxScriptSize));
    fs::resize_file(file, kMaxScriptSize + 1);
    EXPECT_EQ(Ask("a", "player.load('" + file.string() + "').length"), "Error: Cannot load " + file.string());
}

// What a file says it holds when it is opened bounds nothing: another process may go on writing to it. Whether the
// growth comes inside the read depends on the threads' timing, so the load is tried until it has.
TEST_F(ScriptApiTest, AFileThatGrowsWhileItIsLoadedIsReadNoFurtherThanItsLimit)
{
    Install({.id = "a"});
    Start({"a"});
    const fs::path file = host.root.Path() / "growing.js";
    const std::string text(kMaxScriptSize - (1 << 20), 'a');
    bool grewInTime = false;
    for (int attempt = 0; attempt < 50 && !grewInTime; ++attempt) {
        WriteFile(file, text);
        const int64_t before = BytesReadSoFar();
        FileGrower grower(file, std::string(1 << 20, 'b'), int64_t{32} << 20);
        const std::string answer = Ask("a", "player.load('" + file.string() + "').length");
        const int64_t read = BytesReadSoFar() - before;
        grower.Stop();

        // Refused, or read whole before it grew; and a little more for what the test reads itself.
        EXPECT_THAT(answer, testing::AnyOf("Error: Cannot load " + file.string(), std::to_string(text.size())));
        EXPECT_LT(read, kMaxScriptSize + (4 << 20));
        grewInTime = answer.starts_with("Error") && read > int64_t(text.size());
    }
    EXPECT_TRUE(grewInTime);
}

TEST_F(ScriptApiTest, HostEnvironmentComesInTheMoviesClasses)
{
    const HarbexGradientStop stop{0.5, {1, 2, 3, 4}};
    HarbexUIColor gradient{.type = HarbexColorType_Gradient, .antialiasLevel = HarbexAntialiasLevel_Medium};
    gradient.gradientColor = {HarbexGradientType_Linear, 0.25, 1, 1, &stop};
    host.skin.panelBackgroundColor = &gradient;
    host.data.userInterfaceLocale = "de_DE";
    Install({.id = "a"}, "const host = Harbex.getHostEnvironment(id), skin = host.appSkinInfo;");
    Start({"a"});

    Check({
        {"host instanceof com.orvel.vora.types.HostEnvironment", "true"},
        {"[host.appName, host.appVersion, host.appLocale, host.isAppOffline, host.appUILocale, host.playerVersion]",
         R"(["TestHost","12.3.4","en_US",false,"de_DE",""])"},
        {"host.harbexVersion", testing::StartsWith("4.")},
        {"[skin.baseFontFamily, skin.baseFontSize, skin.systemHighlightColor.alpha]", R"(["Sans",12,0])"},
        {"skin.appBarBackgroundColor", R"({"type":"HarbexColorType_RGB","antialiasLevel":"HarbexAntialiasLevel_High",)"
                                       R"("color":{"red":10,"green":20,"blue":30,"alpha":255}})"},
        {"skin.panelBackgroundColor.color",
         R"({"type":"HarbexGradientType_Linear","direction":{"x":0.25,"y":1},)"
         R"("stops":[{"offset":0.5,"rgbColor":{"red":1,"green":2,"blue":3,"alpha":4}}]})"},
    });
}

TEST_F(ScriptApiTest, CallsReachTheHostAndOtherExtensions)
{
    host.onEvalScript = [](auto&, const std::string& script) { return "ran " + script; };
    Install({.id = "a"}, "extension.addEventListener('bare', event => hear(JSON.stringify(event)));");
    Install({.id = "b", .type = "Modeless"});
    Install({.id = "c", .type = "Modeless", .startOn = {"wake"}});
    Start({"a"});

    Check({
        {"Harbex.evalScript(id, 'f')", "ran f()"},
        {"Harbex.evalScript(id, 'f', 'ä', 2)", "ran f('ä', '2')"},
        {"Harbex.loseFocus(id)", "undefined"},
        {"Harbex.dispatchEvent('bare', 'APPLICATION', 'TestHost', id)", "undefined"},
        {"heard[0]", R"({"type":"bare","scope":"APPLICATION","appId":"TestHost","extensionId":"a","data":""})"},
        {"Harbex.loadExtension(id, 'b', 'x=<1>', 'ignored')", "undefined"},
    });
    EXPECT_THAT(host.Calls("RequestStateChange"), ElementsAre("a|HarbexLoseFocus"));
    EXPECT_EQ(Ask("b", "extension.startupParams"), "callerID=a&x=<1>");
    Ask("a", "Harbex.setIsLoaded(id, 'b', 0)");
    EXPECT_FALSE(IsLoaded("b"));

    Dispatch("wake", "up");
    ASSERT_TRUE(WaitUntil([&] { return IsLoaded("c"); }));
    EXPECT_EQ(Ask("c", "Harbex.checkStartOnEvent(id)"),
              R"([{"type":"wake","scope":"APPLICATION","appId":"TestHost","extensionId":"","data":"up"}])");
    EXPECT_THAT(host.Log(), Not(HasSubstr("Invalid Event Data")));
}

TEST_F(ScriptApiTest, SignInArgumentsArriveByMeaningAndTokensStayOutOfTheLog)
{
    using Texts = ScriptedLauncher::Texts;
    host.logLevel = vora::IKZLog::kAll;
    launcher.emplace(host.root);
    launcher->On("YDMConnect", {0, "ref"});
    launcher->On("YDMFetchAccounts", {0, "accounts"});
    launcher->On("YDMDisconnect", {7, ""});
    Install({.id = "a"}, R"(
        extension.addEventListener("com.orvel.vora.events.internal.ydm.FetchAccessToken", event => hear(event.data));
        const answers = [Harbex.ydmConnect(id), Harbex.ydmFetchAccounts(id, "ref", "client"),
                         Harbex.ydmFetchAccessToken("ref", id, "client", "s3cret", "user", "service", "scope"),
                         Harbex.ydmSetProxyCredentials(id, "name", "s3cret"), Harbex.ydmDisconnect(id, "ref")];)");
    Start({"a"});

    EXPECT_EQ(Ask("a", "answers"), R"(["ref",[0,"accounts"],0,0,7])");
    EXPECT_THAT(launcher->Calls("YDMFetchAccounts"), ElementsAre(Texts{"a", "ref", "client"}));
    EXPECT_THAT(launcher->Calls("YDMFetchAccessToken"),
                ElementsAre(Texts{"a", "ref", "client", "s3cret", "user", "service", "scope"}));
    EXPECT_THAT(launcher->Calls("YDMSetProxyCredentials"), ElementsAre(Texts{"a", "name", "s3cret"}));
    EXPECT_THAT(launcher->Calls("YDMDisconnect"), ElementsAre(Texts{"a", "ref"}));

    launcher->Emit("com.orvel.vora.events.internal.ydm.FetchAccessToken", "<r><details>s3cret</details></r>");
    launcher->Emit("com.orvel.vora.events.internal.ydm.FetchAccessToken", "<r><details>s3cret</r>");
    EXPECT_TRUE(Becomes("a", "heard.map(data => data.length)", "[32,22]"));
    EXPECT_THAT(host.Log(), Not(HasSubstr("s3cret")));
}

TEST_F(ScriptApiTest, FailuresBecomeErrorsInScript)
{
    Install({.id = "a"});
    Start({"a"});

    Check({
        {"Harbex.getSkelwinOptInState(1)", "Error: argc != 0"},
        {"Harbex.getSystemPath(id)", "Error: argc != 2"},
        {"Harbex.dispatchEvent(1, 2, 3)", "Error: argc < 4"},
        {"Harbex.getHostEnvironment('nobody')", "Error: Extension not found: nobody"},
        {"Harbex.getLocalizedValues('nobody')", "Error: result != HarbexErrorCode_success"},
        {"Harbex.ydmConnect({toString() { throw 'refused'; }})", "Error: refused"},
        {"Harbex.nothing", "ReferenceError: HarbexClass.nothing is undefined"},
        {"delete shimr.filesystem.File, Harbex.dumpInstallationInfo()",
         "Error: ReferenceError: shimr.filesystem.File is not a class"},
    });
}

} // namespace
} // namespace test
