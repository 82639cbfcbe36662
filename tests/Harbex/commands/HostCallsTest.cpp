#include "CallTest.h"

#include "job/IJobManager.h"

namespace vora::commands {
namespace {

using HostCallsTest = CallTest;

std::string Describe(const HarbexMenuItem* item)
{
    std::string text;
    for (; item; item = item->next) {
        text += std::string(item->nameUtf8) + "=" + item->menuId + (item->enabled ? "" : " off") +
                (item->checked ? " checked" : "");
        text += item->submenu ? "(" + Describe(item->submenu) + ");" : ";";
    }
    return text;
}

TEST_F(HostCallsTest, AMenuReachesTheHostAndStaysOnTheRecord)
{
    caller = "e";
    Start();
    std::string received;
    host.onSetMenu = [&](const char* id, const char* position, HarbexMenuItem* menu) {
        received = std::string(id) + (position ? position : "") + ": " + Describe(menu);
        return HarbexErrorCode_success;
    };
    const std::pair<const char*, const char*> menus[] = {
        {"<Menu><MenuItem Label='A'><MenuItem Label='A1'/><MenuItem Label='A2'/></MenuItem><MenuItem "
         "Label='B'/></Menu>",
         "A=e_MenuID_1(A1=e_MenuID_2;A2=e_MenuID_3;);B=e_MenuID_5;"},
        {"<Menu><MenuItem><MenuItem Label='hidden'/></MenuItem><MenuItem Label=''/></Menu>", "=e_MenuID_2;"},
        {"<Menu><MenuItem Id='s' Label='Save &amp; Close' Enabled='false' Checked='true'/>"
         "<MenuItem Id='t' Label='T' Enabled='False' Checked='True'/></Menu>",
         "Save & Close=s off checked;T=t;"},
        {"null", ""},
    };
    for (const auto& [xml, expected] : menus) {
        EXPECT_EQ(Call("HarbexSetMenu", {xml}), "0 Complete");
        EXPECT_EQ(received, std::string("e: ") + expected);
        EXPECT_EQ(Describe(Caller().flyoutMenu.get()), expected);
    }
}

TEST_F(HostCallsTest, ARefusedMenuLeavesTheOldOne)
{
    Start();
    ASSERT_EQ(Call("HarbexSetMenu", {"<Menu><MenuItem Id='1' Label='old'/></Menu>"}), "0 Complete");
    host.results["SetMenu"] = HarbexErrorCode_extensionMenuCreationFailed;

    EXPECT_EQ(Call("HarbexSetMenu", {"<Menu><MenuItem Id='1' Label='new'/></Menu>"}), "23 Failed");
    EXPECT_EQ(Describe(Caller().flyoutMenu.get()), "old=1;");
}

TEST_F(HostCallsTest, StateChangesAreTheHostsToGrant)
{
    Start();
    for (const char* state : {"HarbexLoseFocus", "HarbexGetFocus", "Minimize"})
        EXPECT_EQ(Call("HarbexRequestStateChange", {state}), "0 Complete");
    EXPECT_THAT(host.Calls("RequestStateChange"),
                ElementsAre("caller|HarbexLoseFocus", "caller|HarbexGetFocus", "caller|HarbexStateChange_lastValue"));

    host.results["RequestStateChange"] = HarbexRequestDenied;
    EXPECT_EQ(Call("HarbexRequestStateChange", {"HarbexLoseFocus"}), "40 Denied");
}

TEST_F(HostCallsTest, JobsAreKeptByIdAndThoseLeftOpenAreReported)
{
    Start();
    EXPECT_EQ(Call("HarbexAddJob", {"me", "1", "First", "", ""}), "0 Complete");
    EXPECT_EQ(Call("HarbexAddJob", {"me", "2", "Second", "four", ""}), "0 Complete");
    EXPECT_EQ(Call("HarbexAddJob", {"me", "2", "Duplicate", "", ""}), "38 Failed");
    EXPECT_EQ(Call("HarbexRemoveJob", {"1"}), "0 Complete");

    IKZList* jobs = host.Get<job::IJobManager>()->GetJobs();
    ASSERT_EQ(jobs->Count(), 1);
    const auto* job = KZDynamicCast<job::IJob>(jobs->Get(0));
    EXPECT_EQ(ToUTF8(job->GetText4()), "four");
    EXPECT_EQ(job->GetText5(), nullptr);

    host.Terminate();
    EXPECT_THAT(host.Log(),
                testing::ContainsRegex("not finished while shutting down\n[^\n]*Job: Job 2 from me: Second"));
}

} // namespace
} // namespace vora::commands
