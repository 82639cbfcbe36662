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

// A binary list whose "key" holds arrays `depth` deep, each of which refers `width` times to the next, so that
// their values unfold into width to the power of depth.
std::string BinaryArrays(int depth, int width)
{
    const auto bigEndian = [](std::string& out, uint64_t value, int size) {
        for (int shift = 8 * (size - 1); shift >= 0; shift -= 8)
            out += char(value >> shift);
    };
    const int count = depth + 3;
    std::string bytes = "bplist00";
    std::vector<size_t> offsets;
    const auto object = [&](char marker) {
        offsets.push_back(bytes.size());
        bytes += marker;
    };
    object('\xD1');
    bigEndian(bytes, 1, 2);
    bigEndian(bytes, 2, 2);
    object('\x53');
    bytes += "key";
    for (int level = 0; level < depth; ++level) {
        object(char(0xA0 | width));
        for (int ref = 0; ref < width; ++ref)
            bigEndian(bytes, 3 + level, 2);
    }
    object('\x51');
    bytes += 'x';

    const size_t table = bytes.size();
    for (const size_t offset : offsets)
        bigEndian(bytes, offset, 4);
    bytes.append(6, '\0') += "\x04\x02";
    bigEndian(bytes, count, 8);
    bigEndian(bytes, 0, 8);
    bigEndian(bytes, table, 8);
    return bytes;
}

TEST(PlatformPreferences, AFileNestedTooDeeplyOrTooWidelyReadsAsDamaged)
{
    const TestRoot root;
    const fs::path file = UserPreferences(root, "domain");
    const std::pair<const char*, std::string> damaged[] = {
        {"10,000 deep", PropertyList(NestedEntry("key", 10'000))},
        {"one too deep", PropertyList(NestedEntry("key", 256))},
        {"binary, 10,000 deep", BinaryArrays(10'000, 1)},
        {"binary, unfolding into 2^64 values", BinaryArrays(64, 2)},
    };
    for (const auto& [name, bytes] : damaged) {
        WriteFile(file, bytes);
        EXPECT_EQ(Read("key"), "absent") << name;
        EXPECT_FALSE(WritePreference("domain", "other", "value")) << name;
        EXPECT_EQ(ReadFile(file), bytes) << name;
    }

    for (const std::string& sound : {BinaryArrays(255, 1), BinaryArrays(10, 2)}) {
        WriteFile(file, sound);
        EXPECT_EQ(ReadPreference("domain", "key", PreferenceScope::User)->type, PreferenceValue::Type::Array);
    }
    WritePreferences(file, NestedEntry("key", 255));
    EXPECT_TRUE(WritePreference("domain", "other", "value"));
    const auto deepest = ReadPreference("domain", "key", PreferenceScope::User);
    ASSERT_TRUE(deepest);
    const PreferenceValue* value = &*deepest;
    for (int level = 0; level < 255 && value; ++level)
        value = value->Find("k");
    EXPECT_EQ(value ? value->string : "lost", "x");
}

} // namespace
} // namespace platform
