#include "services/ISkelwinService.h"

#include "services/SkelwinUtil.h"
#include "support/ChildProcess.h"
#include "support/PreferenceFiles.h"
#include "support/TestHost.h"

#include <algorithm>
#include <gmock/gmock.h>

namespace vora::services::skelwin {
namespace {

using namespace test;
using namespace testing;

// This program is built into an application folder that holds the frameworks.
class UsageReportingTest : public Test {
protected:
    void OptIn(const std::string& value)
    {
        WritePreferences(ByHostPreferences(m_host.root, "com.orvel.skelwin"),
                         "<key>VQ</key><dict><key>OptIn</key><string>" + value + "</string></dict>");
    }

    std::string Reported() const { return ReadFile(m_host.root.Path() / "usage.txt"); }

    TestHost m_host;
    const fs::path m_frameworks = fs::canonical("/proc/self/exe").parent_path().parent_path() / "Frameworks";
};

TEST_F(UsageReportingTest, NothingIsReportedUntilTheUserOptsIn)
{
    ASSERT_EQ(m_host.SetUp(), 0);
    auto* service = m_host.Get<ISkelwinService>();
    OptIn("0");
    EXPECT_EQ(service->NewDataGroup("a", "b", "c"), -1);
    EXPECT_EQ(service->AddToGroup(-1, "key", "value"), 0);
    EXPECT_EQ(service->LogEvent("a", "b", "c"), 0);
    EXPECT_EQ(Reported(), "");

    OptIn("1");
    EXPECT_EQ(service->LogEvent("a", "b", "c"), 42);
    EXPECT_EQ(service->AddToGroup(service->NewDataGroup("d", "e", "f"), "key", "value"), 42);
    m_host.Terminate();
    EXPECT_EQ(Reported(), "initialize VQ 1 " + m_frameworks.string() +
                              "\n"
                              "start VQ VORA 4.0 0\n"
                              "event session a b c 0\n"
                              "group session d e f 0\n"
                              "add session 7 key value\n"
                              "close session\n");
}

TEST_F(UsageReportingTest, EachSetUpReportsTheHostInASessionOfItsOwn)
{
    OptIn("1");
    for (int run = 0; run < 2; ++run) {
        ASSERT_EQ(m_host.SetUp(), 0);
        m_host.Terminate();
        EXPECT_THAT(Reported(), AllOf(StartsWith("initialize"), HasSubstr("add session 7 appName TestHost\n"),
                                      EndsWith("close session\n")));
        fs::remove(m_host.root.Path() / "usage.txt");
    }
    EXPECT_THAT(m_host.Errors(), IsEmpty());
}

TEST_F(UsageReportingTest, AFrameworkThatLacksAFunctionIsNotUsed)
{
    ASSERT_TRUE(fs::exists(m_frameworks / "Incomplete.framework/Incomplete"));
    EXPECT_FALSE(SkelwinUtil::LoadLibAndFunctions(m_frameworks / "Incomplete.framework"));
    EXPECT_FALSE(SkelwinUtil::LoadLibAndFunctions(""));
}

TEST_F(UsageReportingTest, TheSearchFollowsNoLinkIntoAFolder)
{
    const TempFolder application, outside;
    const auto search = [&] {
        return ToUTF8(SkelwinUtil::FindLibrary(IKZString::Create(application.Path().string()), "X.framework"_kz));
    };
    fs::create_directories(outside / "X.framework");
    fs::create_directory_symlink(outside.Path(), application / "outside");
    fs::create_directory_symlink(".", application / "circle");
    EXPECT_EQ(search(), "");

    fs::create_directories(application / "a/b/X.framework");
    EXPECT_EQ(search(), application / "a/b/X.framework");
}

std::string Found(const fs::path& executable)
{
    return SkelwinUtil::FindFramework(IKZString::Create(executable.string()));
}

TEST_F(UsageReportingTest, TheSearchStaysInTheApplicationsOwnFolder)
{
    const TempFolder root;
    for (const char* framework : {"Host.app/Contents/Frameworks/Lumbrel.framework", "usr/lib/host/Lumbrel.framework",
                                  "opt/host/lib/Lumbrel.framework", "opt/host/Lumbrel.framework"})
        fs::create_directories(root / framework);
    EXPECT_EQ(Found(root / "Host.app/Contents/MacOS/host"), root / "Host.app/Contents/Frameworks/Lumbrel.framework");
    EXPECT_EQ(Found(root / "usr/bin/host"), "");
    EXPECT_EQ(Found(root / "opt/host/host"), root / "opt/host/Lumbrel.framework");
    EXPECT_EQ(Found(root / "opt/host/bin/host"), "");
}

// Runs the search as an ordinary user, and answers what it logged.
std::string SearchAsOrdinaryUser(const fs::path& executable)
{
    const TempFolder folder;
    const fs::path log = folder / "search.log";
    AsOrdinaryUser(folder.Path(), [&] {
        const AutoReleasePoolScope pool;
        IKZLog::SetLog(IKZLog::Create(IKZString::Create(log.string()), false));
        IKZLog::GetLog()->SetLevel(IKZLog::kAll);
        EXPECT_EQ(Found(executable), "");
    });
    return ReadFile(log);
}

TEST_F(UsageReportingTest, AFolderThatCannotBeReadEndsTheSearchWithOneError)
{
    const TempFolder root;
    fs::permissions(root.Path(), fs::perms::all);
    for (const char* unreadable : {"bin/a", "bin/b"}) {
        fs::create_directories(root / unreadable);
        fs::permissions(root / unreadable, fs::perms::none);
    }
    const std::string log = SearchAsOrdinaryUser(root / "bin/host");
    EXPECT_THAT(log, HasSubstr("Can't find Skelwin library.("));
    EXPECT_EQ(std::ranges::count(log, '\n'), 1) << log;
    for (const char* unreadable : {"bin/a", "bin/b"})
        fs::permissions(root / unreadable, fs::perms::owner_all);
}

TEST_F(UsageReportingTest, TheSearchGivesUpInAFolderThatHoldsMoreThanAnApplication)
{
    const TempFolder root;
    fs::permissions(root.Path(), fs::perms::all);
    for (int folder = 0; folder < SkelwinUtil::kMostFolders + 10; ++folder)
        fs::create_directories(root / "bin" / std::to_string(folder) / "Lumbrel.framework.unused");
    const std::string log = SearchAsOrdinaryUser(root / "bin/host");
    EXPECT_THAT(log, HasSubstr("Can't find Skelwin library.(Gave up looking for Lumbrel.framework after " +
                               std::to_string(SkelwinUtil::kMostFolders) + " folders"));
    EXPECT_EQ(std::ranges::count(log, '\n'), 1) << log;
}

} // namespace
} // namespace vora::services::skelwin
