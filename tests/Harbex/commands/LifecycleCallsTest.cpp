#include "CallTest.h"

#include "event/Event.h"
#include "support/Wait.h"
#include "ui/html/IHtmlService.h"
#include "ui/stagemanager/IStageManagerController.h"

namespace vora::commands {
namespace {

using internal::IStageManagerController;
using services::ui::html::IHtmlService;
using testing::Return;

MATCHER_P(IsText, text, "")
{
    return ToUTF8(arg) == text;
}

class MockController : public IStageManagerController {
public:
    MOCK_METHOD(HarbexErrorCode, LoadExtension, (IKZString*, IKZString*), (override));
    MOCK_METHOD(HarbexErrorCode, UnloadExtension, (IKZString*), (override));
    MOCK_METHOD(HarbexErrorCode, HandleExternalInterfaceCall, (IKZString*, const char**), (override));
    MOCK_METHOD(HarbexErrorCode, CallExternalInterface, (IKZString*, IKZString*, const char**), (override));
    MOCK_METHOD(std::set<Service*>, CheckLoadingQueue, (IKZString*), (override));
    MOCK_METHOD(IKZString*, CreateStageManagerId, (), (override));
    IKZString* GetPendingStageManagerId() override { return "STAGE_MANAGER_0"_kz; }
    bool HasStageManager(IKZString* id) override { return id->Equals(GetPendingStageManagerId()); }
};

class MockHtmlService : public IHtmlService {
public:
    MOCK_METHOD(HarbexErrorCode, LoadExtension, (const HarbexExtensionData&), (override));
    MOCK_METHOD(HarbexErrorCode, UnloadExtension, (const char*), (override));
};

// The library's services, except for the two that would open windows.
class WindowlessContext : public IServiceContext {
public:
    IService* GetService(IKZString* id) override
    {
        if (id->Equals(IStageManagerController::ID))
            return controller;
        return id->Equals(IHtmlService::ID) ? html
                                            : internal::IHarbex::GetInstance()->GetServiceContext()->GetService(id);
    }

    KZRef<MockController> controller = MakeRef<MockController>();
    KZRef<MockHtmlService> html = MakeRef<MockHtmlService>();
};

class LifecycleCallsTest : public CallTest {
protected:
    void SetUp() override
    {
        Start({.scriptPath = "./host.js", .scriptEngine = "engine"});
        test::WriteFile(folder / "host.js", "");
        factory = services::extensioncalls::IExtensionCallCommandFactory::Create();
        factory->Activate(context);
    }

    void LoadWithScriptAndMenu()
    {
        ASSERT_EQ(Call("HarbexSetIsLoaded", {caller, "1"}), "0 Complete");
        ASSERT_EQ(Call("HarbexSetMenu", {"<Menu><MenuItem Label='A'/></Menu>"}), "0 Complete");
        ASSERT_EQ(Call("f"), "0 Complete");
        host.calls.clear();
    }

    KZRef<WindowlessContext> context = MakeRef<WindowlessContext>();
};

TEST_F(LifecycleCallsTest, AnExtensionIsLoadedByWhatRunsIt)
{
    host.AddRecord("movie");
    const Service& page = host.AddRecord("page", HarbexExtensionPlayerType_Html);
    host.AddRecord("odd", static_cast<HarbexExtensionPlayerType>(9));
    EXPECT_CALL(*context->controller, LoadExtension(IsText("movie"), IsText("callerID=caller&a=<1>")))
        .WillOnce(Return(HarbexErrorCode_success));
    EXPECT_CALL(*context->controller, LoadExtension(IsText("movie"), IsText("callerID=caller")))
        .WillOnce(Return(HarbexErrorCode_invalidSignature));
    EXPECT_CALL(*context->html, LoadExtension(testing::Ref(page.extensionData)))
        .WillOnce(Return(HarbexErrorCode_success));

    EXPECT_EQ(Call("HarbexLoadExtension", {"movie", "a=<1>"}), "0 Complete");
    EXPECT_EQ(Call("HarbexLoadExtension", {"movie", ""}), "51 Failed");
    EXPECT_EQ(Call("HarbexLoadExtension", {"page"}), "0 Complete");
    for (const char* refused : {"odd", "caller", "nobody", ""})
        EXPECT_EQ(Call("HarbexLoadExtension", {refused}), "24 Failed") << refused;
    caller = "stranger";
    EXPECT_EQ(Call("HarbexLoadExtension", {"movie"}), "22 Failed");
}

TEST_F(LifecycleCallsTest, AStageManagerLearnsItsIdTakesItsQueueAndAloneMaySetSignatures)
{
    Service& movie = host.AddRecord("movie");
    movie.startupParams = "a&b";
    EXPECT_EQ(Call("HarbexGetPendingStageManagerId"), "0 {stageManagerId:'STAGE_MANAGER_0'}");
    EXPECT_EQ(Call("HarbexSetIsSigned", {"movie", "0", "0"}), "24 Failed");

    caller = "STAGE_MANAGER_0";
    EXPECT_CALL(*context->controller, CheckLoadingQueue(IsText(caller))).WillOnce(Return(std::set{&movie}));
    EXPECT_EQ(Call("HarbexCheckLoadingQueue"), "0 {extensions:[{extensionId:'movie',startupParams:'a&b'}]}");
    EXPECT_EQ(Call("HarbexSetIsSigned", {"movie", "0", "yes"}), "24 Failed");
    EXPECT_EQ(Call("HarbexSetIsSigned", {"nobody", "0", "0"}), "22 Failed");
    EXPECT_EQ(Call("HarbexSetIsSigned", {"movie", "1", "0"}), "0 Complete");
    EXPECT_TRUE(movie.isSigned);
    EXPECT_FALSE(movie.isMakerExtension);
}

TEST_F(LifecycleCallsTest, UnloadingUndoesWhatLoadingAndScriptsSetUpAndBothAreAnnounced)
{
    host.Listen(event::EVENT_TYPE_VORA_EXTENSION_LOADED);
    host.Listen(event::EVENT_TYPE_VORA_EXTENSION_UNLOADED);
    Caller().startupParams = "p";
    LoadWithScriptAndMenu();

    EXPECT_EQ(Call("HarbexSetIsLoaded", {caller, "0"}), "0 Complete");
    EXPECT_THAT(host.calls,
                ElementsAre(testing::StartsWith("RemoveScriptEngineIncludeSearchPath(engine|" + folder.string()),
                            "DisposeEvalScriptEngine(engine)"));
    EXPECT_FALSE(Caller().loaded || Caller().engineAllocated || Caller().includePathSet || Caller().scriptFileLoaded ||
                 Caller().flyoutMenu);
    ASSERT_TRUE(test::WaitUntil([&] { return host.events.size() == 2; }));
    EXPECT_EQ(host.events[0].data, "<ExtensionLoadedEvent><Id>caller</Id><Params>p</Params></ExtensionLoadedEvent>");
    EXPECT_EQ(host.events[1].data, "<ExtensionUnloadedEvent><Id>caller</Id></ExtensionUnloadedEvent>");
    EXPECT_EQ(Call("HarbexSetIsLoaded", {caller, "0"}), "28 Failed");
}

TEST_F(LifecycleCallsTest, AnEngineThatAnotherExtensionUsesIsKept)
{
    Service& other = host.AddRecord("other");
    other.engineId = "engine";
    other.engineAllocated = true;
    LoadWithScriptAndMenu();

    EXPECT_EQ(Call("HarbexSetIsLoaded", {caller, "0"}), "0 Complete");
    EXPECT_THAT(host.Calls("DisposeEvalScriptEngine"), IsEmpty());
}

TEST_F(LifecycleCallsTest, AHostThatFailsToCleanUpDoesNotStopTheUnloading)
{
    LoadWithScriptAndMenu();
    host.results["RemoveScriptEngineIncludeSearchPath"] = HarbexErrorCode_removeIncludePathFailed;
    host.results["DisposeEvalScriptEngine"] = HarbexErrorCode_systemError;

    EXPECT_EQ(Call("HarbexSetIsLoaded", {caller, "0"}), "0 Complete");
    EXPECT_FALSE(Caller().loaded);
    EXPECT_TRUE(Caller().engineAllocated);
    EXPECT_THAT(host.Errors(),
                testing::IsSupersetOf({HasSubstr("Failed to remove search include path"),
                                       HasSubstr("<engine>. The error code is HarbexErrorCode_systemError")}));
}

TEST_F(LifecycleCallsTest, AMovieThatNoStageManagerTookIsNotLoadedButIsCleanedUp)
{
    Service& movie = host.AddRecord("movie");
    movie.loaded = movie.hasFocus = true;
    EXPECT_EQ(Call("HarbexSetIsLoaded", {"movie", "0"}), "28 Failed");
    EXPECT_FALSE(movie.loaded || movie.hasFocus);

    movie.loaded = movie.playerActive = true;
    EXPECT_EQ(Call("HarbexSetIsLoaded", {"movie", "0"}), "0 Complete");
    EXPECT_FALSE(movie.playerActive);
}

} // namespace
} // namespace vora::commands
