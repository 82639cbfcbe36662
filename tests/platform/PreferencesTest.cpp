#include "platform/Preferences.h"

#include "support/PreferenceFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace platform {
namespace {

using namespace test;

std::string Read(const std::string& key)
{
    const auto value = ReadPreference("domain", key, PreferenceScope::User);
    return value ? value->string : "absent";
}

TEST(PlatformPreferences, WritersKeepEachOthersKeysAndTheValuesTheyDoNotKnow)
{
    const TestRoot root;
    WritePreferences(UserPreferences(root, "domain"), "<key>list</key><array><real>2.5</real></array>");
    {
        std::vector<std::jthread> writers;
        writers.reserve(8);
        for (int index = 0; index < 8; ++index)
            writers.emplace_back([index] { EXPECT_TRUE(WritePreference("domain", std::to_string(index), "<é&>")); });
    }
    for (int index = 0; index < 8; ++index)
        EXPECT_EQ(Read(std::to_string(index)), "<é&>");
    EXPECT_NE(ReadFile(UserPreferences(root, "domain")).find("<real>2.5"), std::string::npos);
}

TEST(PlatformPreferences, ADamagedFileReadsAsEmptyAndIsNotOverwritten)
{
    const TestRoot root;
    const fs::path file = UserPreferences(root, "domain");
    for (const char* damaged : {"x", "bplist00 and then nothing of use", "<plist><array/></plist>",
                                "<plist><dict><key>key</key><string>cut"}) {
        WriteFile(file, damaged);
        EXPECT_EQ(Read("key"), "absent") << damaged;
        EXPECT_FALSE(WritePreference("domain", "key", "value"));
        EXPECT_EQ(ReadFile(file), damaged);
    }

    WritePreferences(file, "<key>key</key><string>\xff</string>");
    EXPECT_EQ(Read("key"), "absent");

    fs::remove(file);
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    EXPECT_EQ(Read("key"), "absent");
}

} // namespace
} // namespace platform
