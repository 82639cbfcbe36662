#include "PlayerTest.h"

#include "ui/stagemanager/IStageManagerController.h"

namespace test {
namespace {

using vora::IKZString;
using vora::operator""_kz;

class StageManagerTest : public PlayerTest {
protected:
    vora::internal::IStageManagerController& Controller()
    {
        return *host.Get<vora::internal::IStageManagerController>();
    }

    // Newer than the real one.
    void InstallMovie(const std::string& script)
    {
        const fs::path folder = host.root.UserServiceFolder() / "StageManager";
        WriteFile(folder / "main.zbn", script);
        WriteFile(folder / "StageManagerManifest.xml", R"(<StageManagerManifest><StageManager StageManagerVersion="99">
            <Release>./main.zbn</Release><Debug>./main.zbn</Debug></StageManager></StageManagerManifest>)");
    }
};

TEST_F(StageManagerTest, ExtensionsShareAPlayerButNotTheirErrors)
{
    Install({.id = "good", .type = "Modeless"}, "extension.addEventListener('poke', () => hear('poked'));");
    Install({.id = "faulty"}, R"(
        const throwUnprintable = () => { throw Object.create(null); };
        extension.addEventListener("poke", () => missing());
        extension.addEventListener("poke", throwUnprintable);
        extension.onUnload = throwUnprintable;)");
    Install({.id = "throws"}, "extension.openStage('Panel'); throw 1;");
    Install({.id = "syntax"}, "this is no script");
    WriteFile(Install({.id = "tampered"}) / "main.zbn", "");
    Start({"faulty", "throws", "syntax", "good"});
    EXPECT_EQ(HarbexLoadExtension("tampered"), HarbexErrorCode_invalidSignature);

    Dispatch("poke", "");
    EXPECT_EQ(Ask("good", "heard"), R"(["poked"])");
    EXPECT_EQ(Ask("faulty", "Harbex.checkLoadingQueue('STAGE_MANAGER_0')"), "[]");
    EXPECT_FALSE(IsLoaded("throws") || IsLoaded("syntax") || IsLoaded("tampered"));
    EXPECT_EQ(HarbexUnloadExtension("faulty"), HarbexErrorCode_success);
    EXPECT_FALSE(IsLoaded("faulty"));
    EXPECT_EQ(host.Calls("EngineAllocated").size(), 1u);
}

TEST_F(StageManagerTest, EventsArriveWholeWhateverTheyHold)
{
    const std::string type = "a<b&\"c";
    Install({.id = "a"}, R"(extension.addEventListener('a<b&"c', event => hear(event.extensionId, event.data));)");
    Start({"a"});

    const std::string texts[] = {
        "",
        "plain ü",
        "two\r\nlines",
        "'quoted'\r\n",
        R"({"a": "<&>"})",
        "<x a='1'>t &amp; <y/></x> tail<!-- </string> -->",
        "<?xml version='1.0'?><x/>",
        "</string></property><property id='type'><string>z",
        "<open>",
    };
    for (const std::string& data : texts) {
        Dispatch(type, data, "<id>");
        EXPECT_EQ(Ask("a", "heard.pop()"), "<id> " + data);
    }
    EXPECT_THAT(host.Log(), HasSubstr(R"(<property id="data"><string><x a='1'>)"));
}

TEST_F(StageManagerTest, NoEventOvertakesAnotherWhileAListenerWaitsForTheHost)
{
    host.onEvalScript = [](const std::string&, const std::string&) {
        RunPending();
        return "";
    };
    Install({.id = "waits"}, "extension.addEventListener('e', () => Harbex.evalScript(extension.id, 'showDialog'));");
    Install({.id = "later"}, "extension.addEventListener('e', event => hear(event.data));");
    Start({"waits", "later"});

    Dispatch("e", "1");
    Dispatch("e", "2");
    EXPECT_TRUE(Becomes("later", "heard", R"(["1","2"])"));
}

TEST_F(StageManagerTest, EachExtensionHearsOfAStateChangeOnce)
{
    const std::string script = R"(
        extension.addNoticeListener("HarbexNetworkStateChange", state => hear(state.isAppOnline));
        extension.addNoticeListener("HarbexReskin", skin => hear(skin.baseFontSize));)";
    Install({.id = "a"}, script);
    Install({.id = "b"}, script);
    Start({"a", "b"});

    host.skin.baseFontSize = 17;
    for (const auto kind : {HarbexGoOffline, HarbexGetFocus, HarbexReskin, HarbexGoOnline}) {
        HarbexStateChangeData change{.event = kind, .skinInfo = &host.skin};
        EXPECT_EQ(HarbexNotifyStateChange("a", &change), HarbexErrorCode_success);
    }
    EXPECT_EQ(Ask("a", "heard.join()"), "false,17,true");
    EXPECT_EQ(Ask("b", "heard.join()"), "false,17,true");
}

TEST_F(StageManagerTest, AFailedStartLeavesNothingBehindButItsNumber)
{
    fs::remove(host.root.SystemServiceFolder() / "StageManager");
    Install({.id = "a"});
    Start();
    EXPECT_EQ(HarbexLoadExtension("a"), HarbexErrorCode_stageManagerNotFound);
    InstallMovie("throw new Error();");
    EXPECT_EQ(HarbexLoadExtension("a"), HarbexErrorCode_PlayerAllocationFailed);
    EXPECT_THAT(host.Errors(), Contains(HasSubstr("Failed to load StageManger into YOLE player. <38>")));
    EXPECT_EQ(host.Calls("EngineDisposed").size(), 2u);
    EXPECT_EQ(Controller().GetPendingStageManagerId(), nullptr);

    InstallMovie("");
    EXPECT_EQ(HarbexLoadExtension("a"), HarbexErrorCode_success);
    EXPECT_EQ(ToUTF8(Controller().GetPendingStageManagerId()), "STAGE_MANAGER_2");
    EXPECT_FALSE(Controller().HasStageManager("STAGE_MANAGER_1"_kz));
    EXPECT_THROW(Controller().CheckLoadingQueue("STAGE_MANAGER_1"_kz), vora::KZNullPtr);
}

TEST_F(StageManagerTest, TheMoviesAnswerDecidesAnUnload)
{
    InstallMovie("player.handleRequest('unloadExtension', id => ({'<yes>': true, no: false, text: 'true'})[id]);");
    Start();
    for (const auto& [id, result] : {std::pair{"<yes>", HarbexErrorCode_success},
                                     {"no", HarbexErrorCode_internalError},
                                     {"text", HarbexErrorCode_unknown}}) {
        host.AddRecord(id);
        EXPECT_EQ(HarbexUnloadExtension(id), result) << id;
    }
}

TEST_F(StageManagerTest, ARecordThatIsReplacedWhileItWaitsIsNotHandedOver)
{
    InstallMovie("player.handleRequest('loadExtension', () => {});");
    const TempFolder folder;
    const std::string path = folder / "Tools.200_100_0_0.zbn";
    WriteFile(path, "");
    const ShimrPanelItem panel{.zbnPath = path.c_str()};
    Install({.id = "kept"});
    Start({"kept", "kept"});
    ASSERT_EQ(HarbexSetShimrPanelList(nullptr, &panel), HarbexErrorCode_success);
    ASSERT_EQ(HarbexLoadExtension(host.Calls("RegisterExtension").back().c_str()), HarbexErrorCode_success);

    ASSERT_EQ(HarbexSetShimrPanelList(nullptr, &panel), HarbexErrorCode_success);
    EXPECT_THAT(Controller().CheckLoadingQueue("STAGE_MANAGER_0"_kz), ElementsAre(host.Record("kept")));
    EXPECT_TRUE(host.Record("kept")->playerActive);
    EXPECT_THAT(Controller().CheckLoadingQueue("STAGE_MANAGER_0"_kz), IsEmpty());
}

TEST_F(StageManagerTest, HtmlAndRemovedExtensionsGetNoStageManager)
{
    Install({.id = "a"});
    Start();
    host.AddRecord("page", HarbexExtensionPlayerType_Html).loaded = true;
    for (const std::string type : {"ExtensionLoaded", "ExtensionUnloaded"}) {
        for (const std::string id : {"page", "removed", "a"})
            Dispatch("com.orvel.vora.events." + type, "<E><Id>" + id + "</Id></E>");
    }
    Dispatch("com.orvel.vora.events.ExtensionLoaded", "<E/>");
    RunPending();
    EXPECT_THAT(host.Calls("EngineAllocated"), IsEmpty());
    EXPECT_THAT(host.Log(), HasSubstr("StageManagerController: Failed to evaluate XPath."));

    ASSERT_EQ(HarbexLoadExtension("a"), HarbexErrorCode_success);
    HarbexStateChangeData focus{.event = HarbexGetFocus};
    EXPECT_EQ(HarbexNotifyStateChange("page", &focus), HarbexErrorCode_internalError);
    EXPECT_EQ(Controller().LoadExtension("page"_kz, IKZString::Empty()), HarbexErrorCode_internalError);
    EXPECT_THAT(host.Errors(), IsEmpty());
}

TEST_F(StageManagerTest, ACallWithoutItsHeaderIsDenied)
{
    Start();
    const auto request = [](const std::vector<std::string>& arguments) {
        std::string xml = R"(<invoke name="HarbexGetPendingStageManagerId"><arguments><array>)";
        for (const std::string& argument : arguments)
            xml += "<property><string>" + argument + "</string></property>";
        return xml + "</array></arguments></invoke>";
    };
    for (const auto& [xml, status] : {std::pair{std::string("<invoke"), "Denied"},
                                      {request({"Version 2.0"}), "Denied"},
                                      {request({"Version 2.0", ""}), "Denied"},
                                      {request({"Version 1.0", "a"}), "Denied"},
                                      {request({"Version 2.0", "a"}), "Failed"}}) {
        const char* answer = nullptr;
        EXPECT_EQ(HarbexExtensionCall("a", xml.c_str(), &answer), HarbexErrorCode_invalidParam) << xml;
        EXPECT_THAT(answer, HasSubstr(status)) << xml;
    }
}

} // namespace
} // namespace test
