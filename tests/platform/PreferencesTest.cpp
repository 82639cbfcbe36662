#include "platform/Preferences.h"

#include "support/ChildProcess.h"
#include "support/Files.h"
#include "support/HeapInUse.h"
#include "support/PreferenceFiles.h"
#include "support/Wait.h"

#include "base/FreeWith.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <plist/plist.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <tuple>
#include <unistd.h>

namespace platform {
namespace {

using namespace test;
using kzfoundation::base::Owned;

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

// A file that goes away between the look at it and its open is missing, not damaged, so that a write may make it.
TEST(PlatformPreferences, AFileThatVanishesWhileItIsOpenedReadsAsMissing)
{
    const TestRoot root;
    const fs::path file = UserPreferences(root, "domain");
    const fs::path aside = file.string() + ".aside";
    WritePreferences(aside, "<key>key</key><string>value</string>");
    std::atomic<bool> done = false;
    std::jthread flicker([&] {
        while (!done) {
            link(aside.c_str(), file.c_str());
            unlink(file.c_str());
        }
    });
    int refused = 0;
    for (int write = 0; write < 3000; ++write)
        refused += !WritePreference("domain", "other", "value");
    done = true;
    EXPECT_EQ(refused, 0);
}

// The limit is applied to what is read, so that a file that another process makes larger once it has been opened is
// read no further than a file of that limit. Whether the growth comes before the read has ended depends on the
// threads' timing, so the read is tried until it has, and every try must stay within the bound.
TEST(PlatformPreferences, AFileThatGrowsWhileItIsReadIsReadNoFurtherThanALargeFile)
{
    const TestRoot root;
    const fs::path file = UserPreferences(root, "domain");
    std::string entries = "<key>key</key><string>value</string>";
    WritePreferences(file, entries.append(kMaxPreferencesSize - 1024 * 1024, ' '));
    const uintmax_t sound = fs::file_size(file);
    ASSERT_EQ(Read("key"), "value");
    bool grewInTime = false;
    for (int attempt = 0; attempt < 50 && !grewInTime; ++attempt) {
        const int watch = inotify_init1(IN_CLOEXEC);
        ASSERT_GE(inotify_add_watch(watch, file.c_str(), IN_OPEN), 0);
        std::jthread grower([&] {
            pollfd opened{watch, POLLIN, 0};
            inotify_event event;
            if (poll(&opened, 1, int(std::chrono::milliseconds(kPatience).count())) == 1 &&
                read(watch, &event, sizeof event) > 0)
                fs::resize_file(file, kMaxPreferencesSize * 32);
        });
        const int64_t before = test::BytesReadSoFar();
        grewInTime = Read("key") == "absent";
        EXPECT_LT(test::BytesReadSoFar() - before, int64_t(kMaxPreferencesSize + 1024 * 1024));
        grower.join();
        close(watch);
        fs::resize_file(file, sound);
    }
    EXPECT_TRUE(grewInTime);
}

// Entries whose "k1" holds `values` true values inside arrays 254 deep, which the writer indents a tab for each level.
std::string DeepList(int values)
{
    std::string deep = "<key>k1</key>";
    for (int level = 0; level < 254; ++level)
        deep += "<array>";
    for (int value = 0; value < values; ++value)
        deep += "<true/>";
    for (int level = 0; level < 254; ++level)
        deep += "</array>";
    return deep;
}

// One whose "key" holds arrays `depth` deep, each of which refers `width` times to the next, so that their values
// unfold into width to the power of depth.
std::string BinaryArrays(int depth, int width)
{
    std::vector<std::string> objects{std::string("\xD1\0\x01\0\x02", 5), "\x53key"};
    for (int level = 0; level < depth; ++level) {
        objects.emplace_back(1, char(0xA0 | width));
        for (int ref = 0; ref < width; ++ref)
            AppendBigEndian(objects.back(), 3 + level, 2);
    }
    objects.emplace_back("\x51x");
    return BinaryList(objects, 2);
}

// A dictionary of `count` keys k0, k1..., each with a string of its own, or all referring to one `true` as writers that
// keep each value once make it.
std::string FlatBinaryList(int count, bool shareValue)
{
    std::vector<std::string> objects{BinaryMarker(0xD, count)};
    for (int index = 0; index < count; ++index) {
        AppendBigEndian(objects[0], 1 + index, 4);
        objects.push_back(BinaryMarker(0x5, 1 + std::to_string(index).size()) + "k" + std::to_string(index));
    }
    for (int index = 0; index < count; ++index) {
        AppendBigEndian(objects[0], 1 + count + (shareValue ? 0 : index), 4);
        if (index == 0 || !shareValue) {
            const std::string value = "value of entry " + std::to_string(index);
            objects.push_back(shareValue ? "\x09" : BinaryMarker(0x5, value.size()) + value);
        }
    }
    return BinaryList(objects, 4);
}

// A dictionary of `count` keys k0, k1... and then `copies` times the key "key", all referring to one `true`.
std::string BinaryListWithAKeyHeldOften(int count, int copies)
{
    std::vector<std::string> objects{BinaryMarker(0xD, count + copies)};
    for (int index = 0; index < count + copies; ++index)
        AppendBigEndian(objects[0], 1 + std::min(index, count), 4);
    for (int index = 0; index < count + copies; ++index)
        AppendBigEndian(objects[0], 2 + count, 4);
    for (int index = 0; index < count; ++index)
        objects.push_back(BinaryMarker(0x5, 1 + std::to_string(index).size()) + "k" + std::to_string(index));
    objects.push_back("\x53key");
    objects.push_back("\x09");
    return BinaryList(objects, 4);
}

// An XML list that holds k1 = "x", padded with white space to `size` bytes.
std::string PaddedList(size_t size)
{
    std::string list = PropertyList("<key>k1</key><string>x</string>");
    return list.insert(list.size() - 15, size - list.size(), ' ');
}

TEST(PlatformPreferences, AFileThatLibplistCannotTakeReadsAsDamaged)
{
    const TestRoot root;
    const fs::path file = UserPreferences(root, "domain");
    const std::pair<const char*, std::string> damaged[] = {
        {"10,000 deep", PropertyList(NestedEntry("key", 10'000))},
        {"one too deep", PropertyList(NestedEntry("key", 256))},
        {"binary, 10,000 deep", BinaryArrays(10'000, 1)},
        {"binary, unfolding into 2^64 values", BinaryArrays(64, 2)},
        {"binary, unfolding one 16 KB object into more than a file may hold", SharedData(366, 16 * 1024)},
        {"binary, with a NUL in UTF-16 text",
         BinaryList({std::string("\xD1\x01\x02", 3), std::string("\x62\0k\0\0", 5), "\x51x"}, 1)},
        {"a byte larger than a preferences file may be", PaddedList(kMaxPreferencesSize + 1)},
    };
    for (const auto& [name, bytes] : damaged) {
        WriteFile(file, bytes);
        EXPECT_EQ(Read("key"), "absent") << name;
        EXPECT_EQ(Read("k1"), "absent") << name;
        EXPECT_FALSE(WritePreference("domain", "other", "value")) << name;
        EXPECT_TRUE(ReadFile(file) == bytes) << name;
    }

    for (const std::string& sound : {BinaryArrays(255, 1), BinaryArrays(10, 2)}) {
        WriteFile(file, sound);
        const auto value = ReadPreference("domain", "key", PreferenceScope::User);
        EXPECT_EQ(value ? value->type : PreferenceValue::Type::Data, PreferenceValue::Type::Array);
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

// Other programs share some domains, and may keep more in them than this system does.
TEST(PlatformPreferences, ALargeFileReadsAndTakesWritesAsLongAsItUnfoldsIntoNoMoreThanAFileMayHold)
{
    const TestRoot root;
    const fs::path file = UserPreferences(root, "domain");
    const auto typeOf = [](const char* key) {
        const auto value = ReadPreference("domain", key, PreferenceScope::User);
        return value ? value->TypeName() : "absent";
    };
    const std::tuple<const char*, std::string, const char*, const char*> sound[] = {
        {"binary, 40,000 strings", FlatBinaryList(40'000, false), "k1", "String"},
        {"binary, 70,000 keys that share one value", FlatBinaryList(70'000, true), "k1", "Boolean"},
        {"binary, unfolding one 16 KB object into as much as a file may hold", SharedData(365, 16 * 1024), "key",
         "Array"},
        {"as large as a preferences file may be", PaddedList(kMaxPreferencesSize), "k1", "String"},
    };
    for (const auto& [name, bytes, key, type] : sound) {
        WriteFile(file, bytes);
        EXPECT_STREQ(typeOf(key), type) << name;
        EXPECT_TRUE(WritePreference("domain", "other", "value")) << name;
        EXPECT_EQ(Read("other"), "value") << name;
        EXPECT_STREQ(typeOf(key), type) << name;
    }
    WriteFile(file, FlatBinaryList(40'000, false));
    EXPECT_EQ(Read("k39999"), "value of entry 39999");

    // Nor does a write make a file that a read would refuse, by its value or by indenting each line of a deep list.
    EXPECT_FALSE(WritePreference("domain", "other", std::string(kMaxPreferencesSize, 'x')));
    EXPECT_EQ(Read("k39999"), "value of entry 39999");
    WritePreferences(file, DeepList(40'000));
    const std::string before = ReadFile(file);
    EXPECT_STREQ(typeOf("k1"), "Array");
    EXPECT_FALSE(WritePreference("domain", "other", "value"));
    EXPECT_TRUE(ReadFile(file) == before);
}

// The library writes "&amp;" for each "&" of a value, other programs may keep many keys in a domain, and a binary list
// may hold a key many times: none of these makes a file unsound, and each must read and take a write as soon as any
// other file of its size.
TEST(PlatformPreferences, AFileOfAnyTextReadsAndTakesAWriteWithinAFewSeconds)
{
    const TestRoot root;
    // As large as a file may be, but for room to take one more key.
    const size_t count = (kMaxPreferencesSize - 1024) / 5;
    std::string references = "&lt;&#x1F600;";
    for (size_t index = 0; index < count; ++index)
        references += "&amp;";
    // libplist's XML reader keeps a dictionary's keys in a hash table in which all of these, made of "AB" and "B!",
    // fall on one place.
    std::string colliding;
    std::string lastKey;
    for (int bits = 0; bits < 1 << 17; ++bits) {
        lastKey.clear();
        for (int block = 0; block < 17; ++block)
            lastKey += bits >> block & 1 ? "AB" : "B!";
        colliding += "<key>" + lastKey + "</key><true/>";
    }
    // Each file, the key that is written to it and one that is read before and after, with what the read gives: the
    // text of a string, and nothing of a boolean.
    const std::tuple<const char*, std::string, std::string, std::string, std::string, std::string> files[] = {
        {"references", PropertyList("<key>key</key><string>" + references + "</string>"), "other", "key",
         "<\xF0\x9F\x98\x80" + std::string(count, '&'), "<\xF0\x9F\x98\x80" + std::string(count, '&')},
        {"colliding keys", PropertyList(colliding), "other", lastKey, "", ""},
        // Each copy removed by its key would take a search of all the others.
        {"a key held 100,000 times", BinaryListWithAKeyHeldOften(100'000, 100'000), "key", "key", "", "value"},
    };
    for (const auto& [name, bytes, written, key, before, after] : files) {
        SCOPED_TRACE(name);
        WriteFile(UserPreferences(root, "domain"), bytes);
        // A loaded build with the thread sanitizer takes up to 80 seconds for a case, and one with a quadratic reader
        // many times this.
        InChildProcess(
            [&] {
                EXPECT_TRUE(Read(key) == before);
                EXPECT_TRUE(WritePreference("domain", written, "value"));
                EXPECT_TRUE(Read(key) == after);
            },
            3 * kPatience);
    }
}

plist_t ArrayOf(std::initializer_list<plist_t> items)
{
    plist_t array = plist_new_array();
    for (plist_t item : items)
        plist_array_append_item(array, item);
    return array;
}

plist_t DictionaryOf(const char* key, plist_t value)
{
    plist_t dictionary = plist_new_dict();
    plist_dict_set_item(dictionary, key, value);
    return dictionary;
}

// What the writer makes of each kind of value reads back as it was, so that a write keeps the values it does not know.
TEST(PlatformPreferences, EveryKindOfValueReadsAsTheWriterWroteIt)
{
    const TestRoot root;
    const fs::path file = UserPreferences(root, "domain");
    std::string bytes;
    for (int byte = 0; byte < 256; ++byte)
        bytes += char(byte);
    // Each is handed on to the list that holds it.
    const std::pair<const char*, plist_t> kinds[] = {
        {"text", plist_new_string("<&>\"' ]]> \r\n\t\x01 \xC3\xA9 &amp;")},
        {"key", DictionaryOf("<&> ]]>\r\x01", plist_new_string(""))},
        {"integers", ArrayOf({plist_new_uint(0), plist_new_uint(-3), plist_new_uint(UINT64_MAX)})},
        {"reals", ArrayOf({plist_new_real(0.1), plist_new_real(-2.5e300), plist_new_real(0)})},
        {"booleans", ArrayOf({plist_new_bool(1), plist_new_bool(0)})},
        {"dates", ArrayOf({plist_new_date(-4, 0), plist_new_date(786'000'000, 0)})},
        {"data", plist_new_data(bytes.data(), bytes.size())},
        {"empty containers", ArrayOf({plist_new_dict(), plist_new_array()})},
        {"a reference", plist_new_uid(197536)},
        {"nested", DictionaryOf("a", ArrayOf({DictionaryOf("b", plist_new_string("&"))}))},
    };
    for (const auto& [name, value] : kinds) {
        const Owned<void, plist_free> list(DictionaryOf("value", value));
        WriteFile(file, XmlOf(list.get()));
        EXPECT_TRUE(WritePreference("domain", "other", "x")) << name;
        plist_dict_set_item(list.get(), "other", plist_new_string("x"));
        EXPECT_EQ(ReadFile(file), XmlOf(list.get())) << name;
        if (const char* text = plist_get_string_ptr(plist_dict_get_item(list.get(), "value"), nullptr)) {
            EXPECT_EQ(Read("value"), text);
        }
    }
}

// A list as another program writes it, holding "Keep": `value`.
std::string ListOf(const std::string& value)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist "
           "version=\"1.0\">\n<dict>\n\t<key>Keep</key>\n\t" +
           value + "\n</dict>\n</plist>\n";
}

std::string Replaced(std::string text, const std::string& what, const std::string& with)
{
    return text.replace(text.find(what), what.size(), with);
}

// What a read gives of a value: the text of a string, the number of a number, else the name of its type.
std::string Described(const std::optional<PreferenceValue>& value)
{
    if (!value)
        return "absent";
    if (value->type == PreferenceValue::Type::Number)
        return std::to_string(int64_t(value->number));
    return value->type == PreferenceValue::Type::String ? value->string : value->TypeName();
}

// Files that other writers leave, which libplist's own XML reader reads. Each reads with the values that libplist
// gives, and a write keeps them as they were read: the list ends with its value, whatever follows it.
TEST(PlatformPreferences, AFileThatLibplistReadsReadsWithItsValuesAndAWriteKeepsThem)
{
    const TestRoot root;
    const fs::path file = UserPreferences(root, "domain");
    const std::string kept = ListOf("<string>me</string>");
    // Each file, what a read gives of "Keep", and the element that a write keeps for it.
    const std::tuple<const char*, std::string, const char*, const char*> files[] = {
        {"one NUL after the list", kept + std::string(1, '\0'), "me", "<string>me</string>"},
        {"16 NULs after it", kept + std::string(16, '\0'), "me", "<string>me</string>"},
        {"an end of file character after it", kept + "\x1a", "me", "<string>me</string>"},
        {"text after it", kept + "garbage", "me", "<string>me</string>"},
        {"a second end of the list", kept + "</plist>", "me", "<string>me</string>"},
        {"the list twice", kept + kept, "me", "<string>me</string>"},
        {"the tail of a longer list that was rewritten in place", kept + "ing>\n</dict>\n</plist>\n", "me",
         "<string>me</string>"},
        {"no end of the list", kept.substr(0, kept.find("</dict>") + 7), "me", "<string>me</string>"},
        {"text before the end of the list", Replaced(kept, "</dict>\n", "</dict>\njunk"), "me", "<string>me</string>"},
        {"a document type with its own subset", Replaced(kept, ".dtd\">", ".dtd\" [ <!ENTITY x \"y\"> ]>"), "me",
         "<string>me</string>"},
        {"a NUL inside text", ListOf(std::string("<string>a\0b</string>", 20)), "a", "<string>a</string>"},
        {"a '&' that ends its text", ListOf("<string>AT&</string>"), "AT&", "<string>AT&amp;</string>"},
        {"a reference whose name begins with a known one", ListOf("<string>&ampx;</string>"), "&",
         "<string>&amp;</string>"},
        {"a '&' among base64", ListOf("<data>AAAA&</data>"), "Data", "<data>\n\tAAAA\n\t</data>"},
        {"a sign after white space", ListOf("<integer>\n\t\t-5\n\t</integer>"), "-5", "<integer>-5</integer>"},
        {"two signs", ListOf("<integer>+-5</integer>"), "-5", "<integer>18446744073709551611</integer>"},
        {"a reference in a number, which stays unread", ListOf("<integer>&#49;</integer>"), "0",
         "<integer>0</integer>"},
        {"an empty date", ListOf("<date/>"), "Date", "<date>2001-01-01T00:00:00Z</date>"},
        {"an empty root that takes what follows it", Replaced(Replaced(kept, "<dict>", "<dict/>"), "</dict>\n", ""),
         "me", "<string>me</string>"},
    };
    for (const auto& [name, bytes, read, element] : files) {
        WriteFile(file, bytes);
        EXPECT_EQ(Described(ReadPreference("domain", "Keep", PreferenceScope::User)), read) << name;
        ASSERT_TRUE(WritePreference("domain", "other", "x")) << name;
        EXPECT_EQ(ReadFile(file),
                  Replaced(ListOf(element), "\n</dict>", "\n\t<key>other</key>\n\t<string>x</string>\n</dict>"))
            << name;
        EXPECT_EQ(Described(ReadPreference("domain", "Keep", PreferenceScope::User)), read) << name;
    }
}

// The most bytes that were in use at once while `work` ran, above those in use before.
long PeakHeapWhile(const std::function<void()>& work)
{
    const long before = HeapInUse();
    std::atomic<long> peak = before;
    std::atomic<bool> done = false;
    std::jthread sampler([&] {
        while (!done)
            peak = std::max(peak.load(), HeapInUse());
    });
    work();
    done = true;
    sampler.join();
    return peak - before;
}

// A list that a small file holds may take many times its size once written, since each line is indented by its depth.
// A write that would be too large is refused before any of it is made, so that it costs no more than a read.
TEST(PlatformPreferences, AWriteThatWouldBeTooLargeIsRefusedBeforeItIsMade)
{
    const TestRoot root;
    const fs::path file = UserPreferences(root, "domain");
    // 700 KB, which would take 26 MB once written.
    WritePreferences(file, DeepList(100'000));
    const long reading = PeakHeapWhile([] { EXPECT_TRUE(ReadPreference("domain", "k1", PreferenceScope::User)); });
    const long writing = PeakHeapWhile([] { EXPECT_FALSE(WritePreference("domain", "other", "value")); });
    // The XML alone would take twice as much as the list that the read makes.
    EXPECT_LT(writing, 2 * reading);
}

TEST(PlatformPreferences, AKeyHeldTwiceHasItsLastValueBeforeAndAfterAWrite)
{
    const TestRoot root;
    // {"key": "first", "other": "x", "key": "last"}
    WriteFile(UserPreferences(root, "domain"),
              BinaryList({std::string("\xD3\x01\x02\x01\x03\x04\x05", 7), "\x53key", "\x55other",
                          "\x55"
                          "first",
                          "\x51x", "\x54last"},
                         1));
    EXPECT_EQ(Read("key"), "last");
    ASSERT_TRUE(WritePreference("domain", "written", "value"));
    EXPECT_EQ(Read("key"), "last");
    ASSERT_TRUE(WritePreference("domain", "key", "new"));
    EXPECT_EQ(Read("key"), "new");
    EXPECT_EQ(Read("other"), "x");
}

// XML has no such type, so a binary file's reference to an object must read as it does once written as XML.
TEST(PlatformPreferences, AReferenceReadsAsTheDictionaryThatAWriteMakesOfIt)
{
    const TestRoot root;
    // {"key": UID(197536)}
    WriteFile(UserPreferences(root, "domain"),
              BinaryList({std::string("\xD1\x01\x02", 3), "\x53key", std::string("\x82\x03\x03\xA0", 4)}, 1));
    const auto uidOf = [] {
        const auto value = ReadPreference("domain", "key", PreferenceScope::User);
        const PreferenceValue* uid =
            value && value->type == PreferenceValue::Type::Dictionary ? value->Find("CF$UID") : nullptr;
        return uid && uid->type == PreferenceValue::Type::Number ? uid->number : -1;
    };
    EXPECT_EQ(uidOf(), 197536);
    ASSERT_TRUE(WritePreference("domain", "written", "value"));
    EXPECT_EQ(uidOf(), 197536);
}

TEST(PlatformPreferences, AFileOrFolderThatMayNotBeUsedReadsAsAbsentAndTakesNoWrite)
{
    const TestRoot root;
    const fs::path file = UserPreferences(root, "domain");
    WritePreferences(file, "<key>key</key><string>value</string>");
    fs::permissions(file, fs::perms::none);
    fs::permissions(file.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
    AsOrdinaryUser(root.Path(), [&] {
        EXPECT_EQ(Read("key"), "absent");
        EXPECT_FALSE(WritePreference("domain", "key", "new"));
        EXPECT_FALSE(WritePreference("other", "key", "new"));
    });
    EXPECT_NE(ReadFile(file).find("<string>value</string>"), std::string::npos);
    EXPECT_FALSE(fs::exists(UserPreferences(root, "other")));
}

} // namespace
} // namespace platform
