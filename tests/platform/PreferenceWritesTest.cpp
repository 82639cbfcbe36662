#include "platform/Preferences.h"

#include "support/PreferenceFiles.h"
#include "support/Process.h"
#include "support/Wait.h"

#include "base/FreeWith.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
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

// The names in the file's folder other than its own.
std::set<std::string> OthersBeside(const fs::path& file)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
        if (entry.path() != file)
            names.insert(entry.path().filename());
    return names;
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

// Each writer is killed while its temporary is there, which is as late as a kill can come before the file is
// replaced.
TEST(PlatformPreferenceWrites, AWriteRemovesWhatKilledWritesLeftOfItsFileAndNothingElseAndTheFileStaysWhole)
{
    const TestRoot root;
    const fs::path file = UserPreferences(root, "domain");
    WritePreferences(file, LargestFile());
    std::set<std::string> seen;
    for (int kill = 0; kill < 5; ++kill) {
        Process writer({PREFERENCE_WRITER, "--forever", "domain", "key"});
        ASSERT_TRUE(WaitUntil([&] {
            const std::set<std::string> now = OthersBeside(file);
            return std::ranges::any_of(now, [&](const std::string& name) { return !seen.contains(name); });
        }));
        writer.Signal(SIGKILL);
        EXPECT_EQ(writer.Wait(), 128 + SIGKILL);
        for (const std::string& name : OthersBeside(file))
            seen.insert(name);
        EXPECT_EQ(Read("k1"), "value of entry 1") << "after kill " << kill;
        EXPECT_THAT(Read("key"), testing::AnyOf("absent", "value of key")) << "after kill " << kill;
    }
    EXPECT_LE(OthersBeside(file).size(), 1U);

    // A copy that a person keeps, what a writer of another file left, which only that file's writer may remove, and a
    // name a letter short of a temporary's.
    const std::set<std::string> others{"domain.plist.backup", ".other.plist.Ab12Cd", ".domain.plist.Ab12C"};
    for (const std::string& name : others)
        WriteFile(file.parent_path() / name, "kept");
    ASSERT_TRUE(WritePreference("domain", "key", "last"));
    EXPECT_EQ(OthersBeside(file), others);
    EXPECT_EQ(Read("key"), "last");
    EXPECT_EQ(Read("k1"), "value of entry 1");
}

// In octal, as modes are written.
std::string Octal(mode_t mode)
{
    char text[16];
    std::snprintf(text, sizeof text, "%o", unsigned(mode));
    return text;
}

std::string ModeOf(const fs::path& file)
{
    struct stat status {};
    return stat(file.c_str(), &status) == 0 ? Octal(status.st_mode & ALLPERMS) : "none";
}

TEST(PlatformPreferenceWrites, AFileKeepsItsModeAndANewOneHasTheModeOfNewFiles)
{
    const TestRoot root;
    const fs::path file = UserPreferences(root, "domain");
    const mode_t mask = umask(022);
    for (const mode_t mode : {0600, 0640, 0666, 0400}) {
        WritePreferences(file, "<key>key</key><string>value</string>");
        ASSERT_EQ(chmod(file.c_str(), mode), 0);
        EXPECT_TRUE(WritePreference("domain", "other", "value"));
        EXPECT_EQ(ModeOf(file), Octal(mode));
    }
    fs::remove(file);
    EXPECT_TRUE(WritePreference("domain", "other", "value"));
    EXPECT_EQ(ModeOf(file), "644");
    umask(mask);
}

} // namespace
} // namespace platform
