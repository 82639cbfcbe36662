#include "platform/Preferences.h"

#include "support/PreferenceFiles.h"
#include "support/Process.h"
#include "support/Wait.h"

#include "base/FreeWith.h"

#include <chrono>
#include <dirent.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/file.h>
#include <vector>

namespace platform {
namespace {

using namespace test;
using kzfoundation::base::Owned;
using testing::HasSubstr;

std::string Read(const std::string& key)
{
    const auto value = ReadPreference("domain", key, PreferenceScope::User);
    return value ? value->string : "absent";
}

// Entries of many keys, laid out as a write lays them out, and as large as a file may be but for room to take a few
// more keys, so that each write holds the lock for as long as any write takes.
std::string LargestFile()
{
    std::string entries;
    for (int index = 0; entries.size() < kMaxPreferencesSize - (kMaxPreferencesSize >> 6); ++index)
        entries += "\t<key>k" + std::to_string(index) + "</key>\n\t<string>value of entry " + std::to_string(index) +
                   "</string>\n";
    return entries;
}

// Six hosts that each store five keys at once. The last in line waits for many writes of the largest file, far longer
// than any one of them takes.
TEST(PlatformPreferenceWrites, WritersOfTheLargestFileAtOnceAllGetThroughAndKeepEachOthersKeys)
{
    const TestRoot root;
    WritePreferences(UserPreferences(root, "domain"), LargestFile());
    std::vector<std::string> keys;
    std::vector<std::unique_ptr<Process>> writers;
    for (int writer = 0; writer < 6; ++writer) {
        Arguments arguments{PREFERENCE_WRITER, "domain"};
        for (int key = 0; key < 5; ++key)
            arguments.push_back(keys.emplace_back(std::to_string(writer) + "." + std::to_string(key)));
        writers.push_back(std::make_unique<Process>(arguments));
    }
    for (const auto& writer : writers)
        EXPECT_EQ(writer->Wait(), 0) << writer->Output();
    for (const std::string& key : keys)
        EXPECT_EQ(Read(key), "value of " + key);
    EXPECT_EQ(Read("k1"), "value of entry 1");
}

// The lock as writers take it, held here as a writer that was stopped would hold it. The folder is changed as the
// holder changes it while it gets on, four times in each patience, and then no more. The patience is the one that
// the interface promises, written out, so that a change of it shows.
TEST(PlatformPreferenceWrites, AWriteWaitsWhileTheHolderOfTheLockGetsOnAndIsRefusedOnceItHasStopped)
{
    using Clock = std::chrono::steady_clock;
    constexpr std::chrono::seconds kLockPatience{20};
    const TestRoot root;
    const fs::path file = UserPreferences(root, "domain");
    WritePreferences(file, "<key>key</key><string>value</string>");
    const std::string before = ReadFile(file);
    const Owned<DIR, closedir> folder(opendir(file.parent_path().c_str()));
    ASSERT_EQ(flock(dirfd(folder.get()), LOCK_EX), 0);

    Process writer({PREFERENCE_WRITER, "domain", "key"});
    Clock::time_point changedAt = Clock::now();
    const auto getOn = [&] {
        if (Clock::now() - changedAt >= kLockPatience / 4) {
            changedAt = Clock::now();
            WriteFile(file.parent_path() / "progress", "");
            fs::remove(file.parent_path() / "progress");
        }
        return writer.HasEnded();
    };
    EXPECT_FALSE(WaitUntil(getOn, kLockPatience * 5 / 4)) << writer.Output();

    ASSERT_TRUE(WaitUntil([&] { return writer.HasEnded(); }, kLockPatience * 2));
    const Clock::duration waited = Clock::now() - changedAt;
    EXPECT_GE(waited, kLockPatience);
    EXPECT_LT(waited, kLockPatience * 3 / 2);
    EXPECT_EQ(writer.Wait(), 1);
    EXPECT_THAT(writer.Output(), HasSubstr("refused key"));
    EXPECT_THAT(writer.Output(), HasSubstr("Preferences file " + file.string() + " is not written"));
    EXPECT_EQ(ReadFile(file), before);
}

} // namespace
} // namespace platform
