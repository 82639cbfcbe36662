/*
 * Sends menu clicks, state changes and late asynchronous answers to extensions and checks the XML
 * each one receives. The fixture sets up the library with a few records, and a recording context
 * takes the place of the real controller, so that messages land in sent in the order they were
 * delivered. Events for listeners take another way: they are queued and appear in host.events once
 * RunPending has run. Tests therefore look at both lists as well as at the returned codes.
 */
#include "core/Notifications.h"
#include "core/AsyncResponseTask.h"
#include "event/IEventManager.h"
#include "support/PreferenceFiles.h"
#include "support/RecordingController.h"
#include "support/TestHost.h"
#include "support/Wait.h"

#include <gmock/gmock.h>

namespace {

using namespace testing;
using namespace vora;
using namespace vora::internal;

// Gives the form in which a message is recorded: the receiving extension's id, a colon and the
// invoke element. The arguments go in unescaped, so the caller must pass finished XML.
std::string Call(const std::string& id, const std::string& arguments)
{
    return id + R"(: <invoke name="ExtensionEventHandler_2_0" returntype="xml"><arguments>)" + arguments +
           "</arguments></invoke>";
}

std::string Property(const std::string& id, const std::string& value)
{
    return R"(<property id=")" + id + R"(">)" + value + "</property>";
}

// Provides one loaded player extension, one loaded HTML extension and one that is not loaded, so
// that a message to the wrong kind shows up in sent.
struct Notifications : Test {
    void SetUp() override
    {
        ASSERT_EQ(host.SetUp(), 0);
        host.AddRecord("movie").loaded = true;
        host.AddRecord("page", HarbexExtensionPlayerType_Html).loaded = true;
        host.AddRecord("idle");
    }

    // Takes the event as an int so that tests can pass values outside the enum.
    HarbexErrorCode Notify(const char* id, int event, const HarbexSkinInfo* skin = nullptr)
    {
        return NotifyStateChange(context, id, {HarbexStateChangeType(event), nullptr, skin});
    }

    test::TestHost host;
    KZRef<test::RecordingContext> context = MakeRef<test::RecordingContext>();
    // Refers into the controller owned by context, so it must be declared after it.
    std::vector<std::string>& sent = context->controller->sent;
};

TEST_F(Notifications, AMenuClickReachesOnlyALoadedExtensionThatHasTheItem)
{
    host.Record("movie")->flyoutMenu = CreateMenuItem("a<b", "Save & Close", nullptr);
    // The checks have an order: an unknown id gives 22, an extension that is not loaded 28, and a
    // missing menu item 38. None of these sends anything.
    EXPECT_EQ(HarbexMenuCall("unknown", "a<b"), 22);
    EXPECT_EQ(HarbexMenuCall("idle", "a<b"), 28);
    EXPECT_EQ(NotifyMenuClick(context, "movie", "other"), 38);
    EXPECT_EQ(NotifyMenuClick(context, "movie", "a<b"), 0);
    EXPECT_THAT(sent, ElementsAre(Call("movie", "<string>movie</string><string>HarbexFlyoutMenuClick</string><object>" +
                                                    Property("menuItemId", "<string>a&lt;b</string>") +
                                                    Property("menuItemName", "<string>Save &amp; Close</string>") +
                                                    "</object>")));
}

TEST_F(Notifications, FocusConcernsOneLoadedExtension)
{
    // Without an id there is nobody to tell: the call succeeds and sends nothing.
    EXPECT_EQ(Notify(nullptr, HarbexGetFocus), 0);
    EXPECT_EQ(Notify("unknown", HarbexGetFocus), 22);
    EXPECT_EQ(Notify("idle", HarbexGetFocus), 28);
    // 5 and -1 lie just outside the valid events and are refused even for a loaded extension.
    EXPECT_EQ(Notify("movie", 5), 24);
    EXPECT_EQ(Notify("movie", -1), 24);
    EXPECT_EQ(Notify("movie", HarbexGetFocus), 0);
    EXPECT_TRUE(host.Record("movie")->hasFocus);
    EXPECT_EQ(Notify("movie", HarbexLoseFocus), 0);
    EXPECT_FALSE(host.Record("movie")->hasFocus);
    EXPECT_THAT(sent, ElementsAre(Call("movie", "<string>HarbexGetFocus</string>"),
                                  Call("movie", "<string>HarbexLoseFocus</string>")));
}

TEST_F(Notifications, GoingOfflineReachesListenersAndEveryLoadedPlayerExtension)
{
    // Stored after the library was set up, yet the notification below reports it as
    // userOnlinePreference false.
    test::WritePreferences(UserPreferences(host.root, "com.orvel.OrvelOnlineHelp"),
                           "<key>OrvelOnlineDefault</key><string>0</string>");
    host.AddRecord("broken").loaded = true;
    // The id plays no part in a network change. Delivery goes on after a failure, and each result
    // replaces the one before, so 39 comes from broken, the last record.
    EXPECT_EQ(Notify("ignored", HarbexGoOffline), 39) << "the result is the last extension's";
    EXPECT_FALSE(host.Get<IAppServices>()->IsAppOnline());
    const std::string state = "<string>HarbexNetworkStateChange</string><object>" +
                              Property("isAppOnline", "<false/>") + Property("isAppActivated", "<true/>") +
                              Property("adminOnlinePreference", "<true/>") +
                              Property("userOnlinePreference", "<false/>") + "</object>";
    // The HTML extension and the one that is not loaded receive nothing.
    EXPECT_THAT(sent, ElementsAre(Call("movie", state), Call("broken", state)));

    host.AddRecord("last").loaded = true;
    // The failing extension is still there, but last now follows it and succeeds, so the result is
    // 0.
    EXPECT_EQ(Notify(nullptr, HarbexGoOnline), 0);
    EXPECT_THAT(sent.back(), AllOf(StartsWith("last"), HasSubstr(Property("isAppOnline", "<true/>"))));
    // Listening starts after the change and still catches it, because the event waits in the queue
    // and listeners are looked up on delivery.
    host.Listen(event::EVENT_TYPE_VORA_APP_OFFLINE);
    test::RunPending();
    EXPECT_THAT(host.events, ElementsAre(FieldsAre(_, HarbexEventScope_Application, "TestHost", "", "")));
}

TEST_F(Notifications, OnlyAValidSkinIsTaken)
{
    host.Listen(event::EVENT_TYPE_VORA_APP_THEME_COLOR_CHANGED);
    const HarbexSkinInfo colourless{7, "Serif"};
    // A skin needs its colours but not a font family, which is sent as an empty string when null.
    // A missing skin and one without colours give 24.
    const HarbexSkinInfo fontless{8, nullptr, &host.color, &host.color};
    EXPECT_EQ(Notify(nullptr, HarbexReskin), 24);
    EXPECT_EQ(Notify(nullptr, HarbexReskin, &colourless), 24);
    EXPECT_EQ(Notify(nullptr, HarbexReskin, &fontless), 0);
    test::RunPending();
    // The two refused skins caused neither an event nor a message, and the size 8 shows which skin
    // was stored.
    EXPECT_THAT(host.events, SizeIs(1));
    EXPECT_EQ(host.Get<IAppServices>()->GetAppSkinInfo()->baseFontSize, 8);
    EXPECT_THAT(sent, ElementsAre(HasSubstr("<string>HarbexReskin</string><object>" +
                                            Property("baseFontFamily", "<string></string>"))));
}

TEST_F(Notifications, AnAsynchronousAnswerIsEscapedUnlessItIsMarkup)
{
    host.AddRecord("a&b").loaded = true;
    // Data that parses as markup is passed on, even with two elements side by side. Otherwise it
    // is escaped: a lone closing tag would end the string element around it. The id and the token
    // are escaped in each case.
    const std::pair<const char*, std::string> cases[] = {
        {"<a>1</a><b/>", "<a>1</a><b/>"}, {"1 < 2", "1 &lt; 2"}, {"</string>", "&lt;/string&gt;"}};
    for (const auto& [data, expected] : cases) {
        MakeRef<AsyncResponseTask>(context, "a&b", "<t>", data)->Execute();
        EXPECT_EQ(sent.back(),
                  Call("a&b", "<string>a&amp;b</string><string>HarbexInvokeDYIAsyncEvent</string><object>" +
                                  Property("token", "<string>&lt;t&gt;</string>") +
                                  Property("data", "<string>" + expected + "</string>") + "</object>"));
    }
}

TEST_F(Notifications, AnAsynchronousAnswerIsDroppedWhenNobodyIsThereAnyMore)
{
    MakeRef<AsyncResponseTask>(context, "idle", "token", "")->Execute();
    // The task is made while the extension is loaded but runs after the library has ended. It must
    // find that out when it executes and give up without an error line.
    const auto late = MakeRef<AsyncResponseTask>(context, "movie", "token", "");
    host.Terminate();
    late->Execute();
    EXPECT_THAT(sent, IsEmpty());
    EXPECT_THAT(host.Errors(), IsEmpty());
}

} // namespace
