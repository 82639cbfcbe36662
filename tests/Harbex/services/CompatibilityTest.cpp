#include "services/ICompatibility.h"

#include "event/Event.h"
#include "support/PreferenceFiles.h"
#include "support/TestHost.h"
#include "support/Wait.h"
#include "ui/stagemanager/IStageManagerController.h"

#include <gmock/gmock.h>

namespace vora::services::harbex {
namespace {

using namespace testing;
using internal::IStageManagerController;

class RecordingController final : public IStageManagerController {
public:
    HarbexErrorCode CallExternalInterface(IKZString* extensionId, IKZString* request, const char**) override
    {
        calls.push_back(ToUTF8(extensionId) + " " + ToUTF8(request));
        return HarbexErrorCode_success;
    }

    HarbexErrorCode LoadExtension(IKZString*, IKZString*) override { return {}; }
    HarbexErrorCode UnloadExtension(IKZString*) override { return {}; }
    HarbexErrorCode HandleExternalInterfaceCall(IKZString*, const char**) override { return {}; }
    std::set<vora::Service*> CheckLoadingQueue(IKZString*) override { return {}; }
    IKZString* GetPendingStageManagerId() override { return {}; }
    bool HasStageManager(IKZString*) override { return {}; }
    IKZString* CreateStageManagerId() override { return {}; }

    std::vector<std::string> calls;
};

// The services of the running library, but for the controller.
class Context final : public IServiceContext {
public:
    IService* GetService(IKZString* id) override
    {
        if (id->Equals(IStageManagerController::ID))
            return controller;
        return internal::IHarbex::GetInstance()->GetServiceContext()->GetService(id);
    }

    const KZRef<RecordingController> controller = MakeRef<RecordingController>();
};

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
    const auto context = MakeRef<Context>();
    ICompatibility* service = ICompatibility::Service();
    service->Activate(context);

    Announce(event::EVENT_TYPE_VORA_USER_ONLINE);
    vora::Service& record = host.AddRecord("QZL");
    Announce(event::EVENT_TYPE_VORA_USER_ONLINE);
    EXPECT_THAT(context->controller->calls, IsEmpty());

    record.loaded = true;
    Announce(event::EVENT_TYPE_VORA_USER_OFFLINE);
    test::WritePreferences(UserPreferences(host.root, "com.orvel.OrvelOnlineHelp"),
                           "<key>OrvelOnlineDefault</key><string>0</string>");
    Announce(event::EVENT_TYPE_VORA_USER_ONLINE);
    record.loaded = false;
    service->Deactivate(context);

    EXPECT_THAT(context->controller->calls,
                ElementsAre(R"(QZL <invoke name="ExtensionEventHandler_2_0" returntype="xml"><arguments>)"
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
