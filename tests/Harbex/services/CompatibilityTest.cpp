#include "services/ICompatibility.h"

#include "event/Event.h"
#include "support/PreferenceFiles.h"
#include "support/RecordingController.h"
#include "support/TestHost.h"
#include "support/Wait.h"

#include <gmock/gmock.h>

namespace vora::services::harbex {
namespace {

using namespace testing;

void Announce(const char* type)
{
    const HarbexEvent event{type, event::APPLICATION};
    HarbexDispatchEvent(&event);
    test::RunPending();
}

TEST(Compatibility, TellsTheLoadedExtensionTheStatesOfTheMoment)
{
    test::TestHost host;
    ASSERT_EQ(host.SetUp(true), 0);
    const auto context = MakeRef<test::RecordingContext>();
    ICompatibility* service = ICompatibility::Service();
    service->Activate(context);

    Announce(event::EVENT_TYPE_VORA_USER_ONLINE);
    vora::Service& record = host.AddRecord("QZL");
    Announce(event::EVENT_TYPE_VORA_USER_ONLINE);
    EXPECT_THAT(context->controller->sent, IsEmpty());

    record.loaded = true;
    Announce(event::EVENT_TYPE_VORA_USER_OFFLINE);
    test::WritePreferences(UserPreferences(host.root, "com.orvel.OrvelOnlineHelp"),
                           "<key>OrvelOnlineDefault</key><string>0</string>");
    Announce(event::EVENT_TYPE_VORA_USER_ONLINE);
    record.loaded = false;
    service->Deactivate(context);

    EXPECT_THAT(context->controller->sent,
                ElementsAre(R"(QZL: <invoke name="ExtensionEventHandler_2_0" returntype="xml"><arguments>)"
                            R"(<string>HarbexNetworkStateChange</string><object>)"
                            R"(<property id="isAppOnline"><false/></property>)"
                            R"(<property id="adminOnlinePreference"><true/></property>)"
                            R"(<property id="userOnlinePreference"><true/></property></object></arguments></invoke>)",
                            HasSubstr(R"(<true/></property><property id="userOnlinePreference"><false/>)")));
    // The library's own service had the real controller, which has no movie for this record.
    EXPECT_THAT(host.Log(), HasSubstr("Failed to notify QZL about HarbexNetworkStateChange"));
}

} // namespace
} // namespace vora::services::harbex
