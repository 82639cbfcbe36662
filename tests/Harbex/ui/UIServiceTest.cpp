#include "ui/IUIService.h"

#include "core/HarbexException.h"
#include "core/IServiceLocator.h"
#include "support/TestHost.h"

#include <gmock/gmock.h>

namespace vora::services::ui {
namespace {

TEST(UIServiceTest, DoesOnlyWhatTheHostHandedOver)
{
    constexpr HarbexHostCapabilities kHtml{.SUPPORT_HTML_EXTENSIONS = true};
    constexpr HarbexHostCapabilities kPlayer{.DELEGATE_YOLE_ENGINE = true};
    const struct {
        int version;
        HarbexHostCapabilities capabilities;
        int capabilitiesResult;
        bool doesHtml;
        bool doesPlayer;
    } cases[] = {
        {3, {}, 0, false, false},      {3, kHtml, 0, true, false},     {3, kPlayer, 0, true, true},
        {2, kPlayer, 0, false, false}, {4, kPlayer, 40, false, false},
    };
    for (const auto& [version, capabilities, capabilitiesResult, doesHtml, doesPlayer] : cases) {
        test::TestHost host;
        host.data.version = version;
        host.capabilities = capabilities;
        host.results["GetHostCapabilities"] = capabilitiesResult;
        ASSERT_EQ(host.SetUp(), HarbexErrorCode_success);
        IUIService* service = host.Get<IUIService>();

        EXPECT_EQ(service->UnloadHtmlExtension("none"), doesHtml ? 22 : 38);
        EXPECT_EQ(service->SetMenu(nullptr, "Here", nullptr), doesPlayer ? 0 : 38);
        EXPECT_EQ(host.Calls("SetMenu").size(), doesPlayer);
        for (const int type : {0, 1, 2, 3, 4, 8, 16})
            EXPECT_EQ(service->IsWindowTypeSupported(HarbexWindowType(type)), type < 8 || !doesPlayer) << type;
    }
}

TEST(UIServiceTest, AnswersErrorsWithoutItsPeers)
{
    test::TestHost host;
    host.capabilities.DELEGATE_YOLE_ENGINE = true;
    ASSERT_EQ(host.SetUp(), HarbexErrorCode_success);
    host.data.SetMenu = nullptr;
    const KZRef<IUIService> service = IUIService::Create(&host.data);
    service->Activate(core::IServiceLocator::Create());

    EXPECT_THAT(host.Errors(), testing::Contains(testing::HasSubstr("Unable to find one of the dependent services.")));
    EXPECT_THROW(service->UnloadHtmlExtension("ext"), HarbexException);
    EXPECT_THROW(service->DisposePlayer(nullptr), HarbexException);
    EXPECT_EQ(service->SetMenu("ext", nullptr, nullptr), HarbexErrorCode_internalError);
    EXPECT_EQ(service->UpdateMenuItem("ext", "A", true, true), HarbexErrorCode_internalError);
    EXPECT_EQ(service->SetMenu(nullptr, nullptr, nullptr), HarbexErrorCode_setMenuCallbackNotFound);
}

} // namespace
} // namespace vora::services::ui
