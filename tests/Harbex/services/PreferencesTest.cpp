#include "core/Preferences.h"

#include "services/IPreferencesService.h"
#include "support/CommaLocale.h"
#include "support/PreferenceFiles.h"
#include "support/TestHost.h"

#include <clocale>
#include <functional>
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <tuple>

namespace vora {
namespace {

using namespace test;
using testing::HasSubstr;
using testing::Not;

class PreferencesTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(m_host.SetUp(), 0);
        m_service = m_host.Get<services::harbex::IPreferencesService>();
    }

    static void Store(const fs::path& file, const std::string& key, const std::string& value)
    {
        WritePreferences(file, "<key>" + key + "</key>" + value);
    }

    TestHost m_host;
    services::harbex::IPreferencesService* m_service = nullptr;
    const fs::path m_user = UserPreferences(m_host.root);
    const fs::path m_admin = AdminPreferences(m_host.root);
    const fs::path m_skelwin = ByHostPreferences(m_host.root, "com.orvel.skelwin");
};

TEST_F(PreferencesTest, StringsAndWholeNumbersReadAsTextInAnyLocale)
{
    const CommaLocale locale;
    ASSERT_TRUE(std::setlocale(LC_NUMERIC, ""));
    const std::pair<const char*, const char*> cases[] = {
        {"<string> é </string>", " é "},
        {"<integer>-7</integer>", "-7"},
        {"<integer>2147483648</integer>", "-1"},
        {"<real>3.0</real>", "3"},
        {"<real>2.5</real>", "-1"},
        {"<true/>", ""},
        {"<dict/>", ""},
    };
    for (const auto& [stored, text] : cases) {
        Store(m_user, "LastTqsETag", stored);
        EXPECT_EQ(ToUTF8(m_service->GetLastTqsETag()), text) << stored;
    }
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_THAT(m_host.Log(), HasSubstr("Preference type (Boolean) not supported"));
}

TEST_F(PreferencesTest, TheAdministratorsValueBecomesTheUsersOwn)
{
    EXPECT_EQ(m_service->GetTqsUpdateCheckIntervall()->LongValue(), 0);
    Store(m_admin, "TqsUpdateCheckInterval", "<string>3600s</string>");
    EXPECT_EQ(m_service->GetTqsUpdateCheckIntervall()->LongValue(), 3600);
    Store(m_admin, "TqsUpdateCheckInterval", "<string>7200</string>");
    EXPECT_EQ(m_service->GetTqsUpdateCheckIntervall()->LongValue(), 3600);
}

TEST_F(PreferencesTest, TheLogLevelDefaultsToErrorsAndIsOffOutOfRange)
{
    fs::remove(m_user);
    EXPECT_EQ(GetAsFoundationLogLevel(), IKZLog::kError);
    EXPECT_EQ(GetHarbexPreference(HarbexPreference::UserLogLevel), "1");

    const std::pair<std::string, IKZLog::Level> cases[] = {
        {"4", IKZLog::kDebug}, {"6", IKZLog::kAll}, {"0", IKZLog::kOff}, {"7", IKZLog::kOff}, {"all", IKZLog::kOff}};
    for (const auto& [stored, level] : cases) {
        fs::remove(m_user);
        Store(m_admin, "LogLevel", "<string>" + stored + "</string>");
        EXPECT_EQ(GetAsFoundationLogLevel(), level) << stored;
    }
}

TEST_F(PreferencesTest, SwitchesAnswerOnlyToTheirExactValueInTheirOwnScope)
{
    Store(m_admin, "PlayerDebugMode", "<string>1</string>");
    Store(m_user, "PlayerDebugMode", "<true/>");
    EXPECT_FALSE(GetPlayerDebugMode());
    Store(m_user, "PlayerDebugMode", "<integer>1</integer>");
    EXPECT_TRUE(GetPlayerDebugMode());

    Store(UserPreferences(m_host.root, "com.orvel.OrvelOnlineHelp"), "OrvelOnlineDefault", "<string>false</string>");
    EXPECT_TRUE(m_service->GetAdminOnlinePref());
    Store(AdminPreferences(m_host.root, "com.orvel.OrvelOnlineHelp"), "OrvelOnlineDefault", "<integer>0</integer>");
    EXPECT_FALSE(m_service->GetAdminOnlinePref());
    EXPECT_TRUE(m_service->GetUserOnlinePref());
}

TEST_F(PreferencesTest, OnlyTheUsersValuesOfTheOwnDomainCanBeWritten)
{
    std::vector<int> written;
    for (int number = -1; number <= 14; ++number) {
        const auto preference = static_cast<HarbexPreference>(number);
        if (SetHarbexPreference(preference, "value") && GetHarbexPreference(preference) == "value")
            written.push_back(number);
    }
    EXPECT_THAT(written, testing::ElementsAre(1, 2, 3, 5, 9, 11));
    EXPECT_EQ(CountEntries(m_user.parent_path()), 1);

    m_service->SetLastTqsUpdateCheck(IKZNumber::Create(int64_t{5'000'000'000}));
    EXPECT_EQ(m_service->GetLastTqsUpdateCheck()->LongValue(), 5'000'000'000);
}

TEST_F(PreferencesTest, UsageSettingsAreReadFromInsideTheirDictionaries)
{
    const std::pair<const char*, int> cases[] = {{"<dict><key>OptIn</key><integer>1</integer></dict>", 1},
                                                 {"<dict><key>OptIn</key><string>0</string></dict>", 0},
                                                 {"<dict><key>OptIn</key><true/></dict>", -1},
                                                 {"<dict/>", -1},
                                                 {"<integer>1</integer>", 1}};
    for (const auto& [stored, state] : cases) {
        Store(m_skelwin, "VQ", stored);
        EXPECT_EQ(m_service->GetSkelwinOptInState()->IntValue(), state) << stored;
    }

    Store(m_skelwin, "VQSkelwin",
          "<dict><key>Host</key><dict><key>a</key><string>x</string><key>b</key><real>2.5</real>"
          "<key>c</key><date>2020-01-01T00:00:00Z</date></dict><key>Plain</key><string>x</string></dict>");
    EXPECT_TRUE(m_service->GetSkelwinHostAppInfo("Host"_kz)->Equals(IKZMap::Create({"a"_kz, "x"_kz, "b"_kz, "-1"_kz})));
    EXPECT_THAT(m_host.Errors(), testing::ElementsAre(HasSubstr("Unsupported property type:")));
    for (IKZString* name : {"Plain"_kz, "Other"_kz, static_cast<IKZString*>(nullptr)})
        EXPECT_EQ(m_service->GetSkelwinHostAppInfo(name)->Count(), 0);
}

// What identifies a file's contents without reading them: a write replaces the file.
std::tuple<ino_t, off_t, time_t, long> IdentityOf(const fs::path& file)
{
    struct stat status {};
    EXPECT_EQ(stat(file.c_str(), &status), 0) << file;
    return {status.st_ino, status.st_size, status.st_mtim.tv_sec, status.st_mtim.tv_nsec};
}

TEST(UnreadablePreferences, AFileThatCannotBeReadIsLeftAsItIsWithOneWarningThatSaysWhy)
{
    const std::tuple<const char*, std::function<void(const fs::path&)>, const char*> cases[] = {
        {"nested too deeply", [](const fs::path& file) { WritePreferences(file, NestedEntry("LogLevel", 10'000)); },
         "its values nest too deeply at byte 4674"},
        {"unfolding into 16 MB", [](const fs::path& file) { WriteFile(file, SharedData(1'000, 16 * 1024)); },
         "its values unfold into more than 8 MiB"},
        {"of 1,900 MB, most of it a hole",
         [](const fs::path& file) {
             WritePreferences(file, "<key>LogLevel</key><string>4</string>");
             fs::resize_file(file, off_t{1'900} << 20);
         },
         "it is larger than 8 MiB"},
        {"cut inside a tag",
         [](const fs::path& file) {
             WriteFile(file, PropertyList("<key>LogLevel</key><string>4</string>").substr(0, 90));
         },
         "an element does not end at byte 84"},
        {"a reference that is not one",
         [](const fs::path& file) { WritePreferences(file, "<key>LogLevel</key><string>&bogus;</string>"); },
         "a reference cannot be read at byte 92"},
    };
    for (const auto& [name, make, fault] : cases) {
        TestHost host;
        host.logLevel.reset();
        const fs::path user = UserPreferences(host.root);
        make(user);
        WritePreferences(AdminPreferences(host.root), "<key>LogLevel</key><string>4</string>");
        const auto identity = IdentityOf(user);

        ASSERT_EQ(host.SetUp(), 0) << name;
        // Each of these takes the administrator's value and tries to make it the user's own.
        EXPECT_EQ(GetAsFoundationLogLevel(), IKZLog::kDebug) << name;
        EXPECT_EQ(GetAsFoundationLogLevel(), IKZLog::kDebug) << name;
        EXPECT_FALSE(GetPlayerDebugMode()) << name;
        EXPECT_EQ(IdentityOf(user), identity) << name;
        const std::string log = host.Log();
        const std::string prefix = "WARN  Preferences file " + user.string();
        for (const std::string& warning :
             {prefix + " is left unread: " + fault, prefix + " takes no write while it is left unread: LogLevel"}) {
            EXPECT_THAT(log, HasSubstr(warning)) << name;
            EXPECT_EQ(log.find(warning), log.rfind(warning)) << name << log;
        }
    }
}

// Files that other writers leave, whose list ends with its value, whatever follows it. Each is read whole, and the
// library's first write keeps their values as they were read: here, the log level that set-up takes from the
// administrator.
TEST(ReadablePreferences, AFileThatOtherWritersLeaveIsReadAndTheFirstWriteKeepsItsValues)
{
    const std::string list = PropertyList(
        "<key>PlayerDebugMode</key><string>1</string><key>Minus</key><integer>\n\t\t-5\n\t</integer>"
        "<key>Signs</key><integer>+-5</integer><key>Reference</key><integer>&#49;</integer><key>Epoch</key><date/>");
    const std::pair<const char*, std::string> files[] = {
        {"as it is", list},
        {"with NULs after it", list + std::string(16, '\0')},
        {"with the tail of a longer list after it", list + "ing>\n</dict>\n</plist>\n"},
        {"without its end", list.substr(0, list.rfind("</plist>"))},
        {"with a document type of its own subset", "<!DOCTYPE plist [ <!ENTITY x \"y\"> ]>" + list},
    };
    for (const auto& [name, bytes] : files) {
        TestHost host;
        host.logLevel.reset();
        const fs::path user = UserPreferences(host.root);
        WriteFile(user, bytes);
        WritePreferences(AdminPreferences(host.root), "<key>LogLevel</key><string>4</string>");

        ASSERT_EQ(host.SetUp(), 0) << name;
        EXPECT_TRUE(GetPlayerDebugMode()) << name;
        EXPECT_EQ(GetAsFoundationLogLevel(), IKZLog::kDebug) << name;
        const std::string written = ReadFile(user);
        for (const char* entry :
             {"<key>LogLevel</key>\n\t<string>4</string>", "<key>Minus</key>\n\t<integer>-5</integer>",
              "<key>Signs</key>\n\t<integer>18446744073709551611</integer>",
              "<key>Reference</key>\n\t<integer>0</integer>", "<key>Epoch</key>\n\t<date>2001-01-01T00:00:00Z</date>"})
            EXPECT_THAT(written, HasSubstr(entry)) << name;
        EXPECT_THAT(host.Log(), Not(HasSubstr("WARN"))) << name;
    }
}

} // namespace
} // namespace vora
