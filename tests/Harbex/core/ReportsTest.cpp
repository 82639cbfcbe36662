/*
 * Checks what ReportHostEnvironment and ReportExtensionInfo send to the Skelwin service. The
 * fixture registers a recording service with a locator of its own; a report looks it up there,
 * opens a data group and adds key and value pairs, which end up as plain texts in the order of the
 * calls. The tests compare that list, and the test host's error log where a report stops early.
 */
#include "core/Reports.h"
#include "core/IServiceLocator.h"
#include "services/ISkelwinService.h"
#include "support/TestHost.h"

#include <gmock/gmock.h>

namespace {

using namespace testing;
using namespace vora;
using namespace vora::internal;

struct RecordingSkelwin final : services::skelwin::ISkelwinService {
    int LogEvent(const char*, const char*, const char*) override { return 0; }

    int NewDataGroup(const char* category, const char* subcategory, const char* name) override
    {
        // Assigning instead of appending drops the entries of the report before, so a test that
        // reports twice sees the second one alone.
        entries = {std::string(category) + "/" + subcategory + "/" + name};
        return 7;
    }

    int AddToGroup(int group, const char* key, const char* value) override
    {
        // The group number must be the one that NewDataGroup answered, so a pair sent to another
        // group fails the test.
        EXPECT_EQ(group, 7);
        entries.push_back(std::string(key) + "=" + value);
        return 0;
    }

    std::vector<std::string> entries;
};

struct Reports : Test {
    void SetUp() override
    {
        ASSERT_EQ(host.SetUp(), 0);
        // Registered under the id that the interface defines, since the reports get the locator
        // and not the service itself.
        locator->RegisterService(RecordingSkelwin::ID, skelwin);
    }

    test::TestHost host;
    KZRef<RecordingSkelwin> skelwin = MakeRef<RecordingSkelwin>();
    KZRef<services::core::IServiceLocator> locator = services::core::IServiceLocator::Create();
};

TEST_F(Reports, TheHostIsDescribedUpToTheFirstTextThatIsMissing)
{
    ReportHostEnvironment(locator, host.data, host.skin);
    EXPECT_THAT(skelwin->entries, ElementsAre("VORA/HostEnvironment/HostEnvironmentInfo", "appName=TestHost",
                                              "appVersion=12.3.4", "locale=en_US", "userInterfaceLocale=en_US",
                                              "skinInfo_baseFontSize=12.000000", "skinInfo_baseFontFamily=Sans",
                                              "skinInfo_appBarBackgroundColor_antialiasLevel=HarbexAntialiasLevel_High",
                                              "skinInfo_appBarBackgroundColor_type=HarbexColorType_RGB"));

    host.data.userInterfaceLocale = nullptr;
    ReportHostEnvironment(locator, host.data, host.skin);
    // The keys go out in a fixed order, so the entry before the missing text is the last one. The
    // skin values are left out as well, although they are valid.
    EXPECT_EQ(skelwin->entries.back(), "locale=en_US");
    EXPECT_THAT(host.Errors(), ElementsAre("Skelwin service fails to log host environment data. It stops at "
                                           "userInterfaceLocale, which is NULL."));
}

TEST_F(Reports, AnExtensionIsDescribedByItsKind)
{
    ReportExtensionInfo(host.AddRecord("page", HarbexExtensionPlayerType_Html), locator);
    EXPECT_THAT(skelwin->entries,
                ElementsAre("VORA/Extension/ExtensionInfo", "id=page", "name=page", "type=HTML", "windowType=Panel"));

    Service& panel = host.AddRecord("panel", HarbexExtensionPlayerType_Scrivo);
    // With a name of its own the record reports that name; in the case above the name equals the
    // id.
    panel.name = "Tools";
    ReportExtensionInfo(panel, locator);
    EXPECT_THAT(skelwin->entries, ElementsAre(_, "id=panel", "name=Tools", "type=Scrivo", _));
}

} // namespace
