#include "CallTest.h"

#include "commands/CmdGetHiDPIMode.h"
#include "commands/CmdGetHostCapabilities.h"
#include "support/PreferenceFiles.h"
#include "support/Wait.h"

namespace vora::commands {
namespace {

using testing::StartsWith;
using QueryCallsTest = CallTest;

TEST_F(QueryCallsTest, TheHostIsOfflineWhenAPreferenceSaysSo)
{
    host.data.userInterfaceLocale = "de_DE";
    Start();
    EXPECT_THAT(Call("HarbexGetHostEnvironment"),
                StartsWith("0 {HarbexVersion:'4.0.2.35',appYOLEVersion:'',appName:'TestHost',appId:'TestHost',"
                           "appVersion:'12.3.4',appLocale:'en_US',appUILocale:'de_DE',isAppOffline:false,"
                           "isAppOnline:true,adminOnlinePreference:true,userOnlinePreference:true,baseFontFamily:"));

    test::WritePreferences(test::AdminPreferences(host.root, "com.orvel.OrvelOnlineHelp"),
                           "<key>OrvelOnlineDefault</key><string>0</string>");
    const std::string state = "isAppOnline:true,adminOnlinePreference:false,userOnlinePreference:true";
    EXPECT_THAT(Call("HarbexGetHostEnvironment"), HasSubstr("isAppOffline:true," + state));
    EXPECT_EQ(Call("HarbexGetNetworkPreferences"), "0 {" + state + "}");
}

TEST_F(QueryCallsTest, AHostNeedNotNameAFont)
{
    host.skin.baseFontFamily = nullptr;
    Start();
    EXPECT_THAT(Call("HarbexGetHostEnvironment"), HasSubstr("baseFontFamily:'',baseFontSize:12"));
}

TEST_F(QueryCallsTest, SystemPathsAreFileUrls)
{
    const test::ScopedVariable home("HOME", host.root.Home());
    Start();
    const std::string root = host.root.Path();
    const std::pair<const char*, std::string> paths[] = {
        {"HarbexUserDataPath", root + "/home/Library/Application%20Support"},
        {"HarbexMyDocumentsPath", root + "/home/Documents"},
        {"HarbexCommonFilesPath", root + "/Library/Application%20Support"},
        {"HarbexApplicationPath",
         root + "/home/Library/Application%20Support/Orvel/QEXServiceManager4/extensions/caller"},
    };
    for (const auto& [key, path] : paths)
        EXPECT_EQ(Call("HarbexGetSystemPath", {key}), "0 {path:'file://" + path + "'}");
    const std::string program = test::fs::read_symlink("/proc/self/exe").filename();
    EXPECT_THAT(Call("HarbexGetSystemPath", {"HarbexHostApplicationPath"}), testing::EndsWith("/" + program + "'}"));

    caller = "stranger";
    EXPECT_EQ(Call("HarbexGetSystemPath", {"HarbexApplicationPath"}), "0 {path:''}");
}

TEST_F(QueryCallsTest, ExtensionsAreListedWithWhatTheyDeclare)
{
    test::InstallExtension(host.root, {.id = "other"});
    Start({.size = {{300, 200}},
           .maxSize = {{600, 400}},
           .menu = "Save &amp; Close",
           .autoVisible = "false",
           .extensionData = "<a/>"});
    const std::string main = Caller().extensionData.mainUTF8Path;

    EXPECT_THAT(
        Call("HarbexGetExtensions", {"caller", "nobody", "caller"}),
        StartsWith("0 {appId:'TestHost',extensions:[{extensionId:'caller',name:'Save & Close',width:300,height:200,"
                   "maxWidth:600,maxHeight:400,mainUTF8Path:'" +
                   main + "',zbnUTF8Path:'" + main + "',baseUTF8Path:'" + folder.string() +
                   "',windowType:'Panel',autoVisible:false,pluginExtension:false,"
                   "defaultExtensionData:'<ExtensionData><a/></ExtensionData>',specialExtensionData:'',"
                   "requiredRuntimeList:[{name:'VORA',version:{lowerBound:"));
    EXPECT_THAT(Call("HarbexGetExtensions", {"other"}), testing::Not(HasSubstr("'caller'")));
    EXPECT_THAT(Call("HarbexGetExtensions"), testing::AllOf(HasSubstr("'caller'"), HasSubstr("'other'")));
    EXPECT_EQ(Call("HarbexGetExtensions", {"nobody"}), "0 {appId:'TestHost',extensions:[]}");
}

TEST_F(QueryCallsTest, LocalizedValuesComeFromThePropertiesFile)
{
    Start();
    test::WriteFile(folder / "locale/en_US/messages.properties", "title=Save & <Close>\n");
    EXPECT_EQ(Call("HarbexGetLocalizedValues"), "0 {localizedValues:[{key:'title',value:'Save & <Close>'}]}");
}

TEST_F(QueryCallsTest, TheEventThatStartedAnExtensionIsHandedOutOnce)
{
    Start({.mainPath = "./main.zbn", .startOn = {"wake"}});
    host.Listen("wake");
    ASSERT_EQ(Call("HarbexDispatchEvent", {"wake", "APPLICATION", "app", "sender", "<a/> & b"}), "0 Complete");
    ASSERT_TRUE(test::WaitUntil([&] { return !host.events.empty(); }));

    EXPECT_EQ(Call("HarbexCheckStartOnEvent", {caller}),
              "0 {events:[{type:'wake',scope:'APPLICATION',appId:'app',extensionId:'sender',data:'<a/> & b'}]}");
    EXPECT_EQ(Call("HarbexCheckStartOnEvent", {caller}), "0 {events:[]}");
}

TEST_F(QueryCallsTest, UsageReportingSettingsComeFromThePreferences)
{
    Start();
    EXPECT_EQ(Call("HarbexGetSkelwinOptInState"), "0 {value:-1}");

    test::WritePreferences(
        test::ByHostPreferences(host.root, "com.orvel.skelwin"),
        "<key>GUID</key><string>g</string><key>VQ</key><dict><key>OptIn</key><string>1</string></dict>");
    EXPECT_EQ(Call("HarbexGetSkelwinOptInState"), "0 {value:1}");
    EXPECT_EQ(Call("HarbexGetSkelwinEnvironment"), "0 {guid:'g',productFamily:'DY7'}");
}

TEST_F(QueryCallsTest, CapabilitiesAreTheHostsOrAllOffWhenItFails)
{
    host.capabilities = {.EXTENDED_PANEL_ICONS = true, .SUPPORT_HTML_EXTENSIONS = true};
    Start();
    AutoReleasePoolScope pool;
    auto* command = CmdGetHostCapabilities::Command(host.Context(), "caller"_kz);
    EXPECT_EQ(command->Execute(), HarbexErrorCode_success);
    EXPECT_EQ(ToUTF8(command->GetResultXML()),
              R"(<capabilities><capability name="EXTENDED_PANEL_MENU" value="false"/>)"
              R"(<capability name="EXTENDED_PANEL_ICONS" value="true"/>)"
              R"(<capability name="DELEGATE_YOLE_ENGINE" value="false"/>)"
              R"(<capability name="SUPPORT_HTML_EXTENSIONS" value="true"/></capabilities>)");
    EXPECT_EQ(command->GetResultMap()->Get("EXTENDED_PANEL_ICONS"_kz), IKZBool::True());

    host.results["GetHostCapabilities"] = HarbexErrorCode_systemError;
    command = CmdGetHostCapabilities::Command(host.Context(), "caller"_kz);
    EXPECT_EQ(command->Execute(), HarbexErrorCode_systemError);
    EXPECT_FALSE(command->GetResultMap()->ContainsValue(IKZBool::True()));
}

TEST_F(QueryCallsTest, TheBackingScaleNeedsNoDisplay)
{
    auto* command = CmdGetHiDPIMode::Command(IKZNumber::Create(10), IKZNumber::Create(20));
    EXPECT_EQ(command->Execute(), HarbexErrorCode_success);
    EXPECT_EQ(command->GetResult()->IntValue(), 1);
}

} // namespace
} // namespace vora::commands
