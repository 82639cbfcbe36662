/*
 * Checks the binary serializer and the JSON reader and writer, in both directions and on bad
 * input. The serializer tests spell out the expected bytes as 32-bit words, write values into an
 * in-memory channel, and read them back from a channel filled with such bytes. The JSON tests
 * compare text before and after a trip through the objects, and then the messages of the failures.
 */
#include "FoundationTest.h"

#include "data/IKZBool.h"
#include "data/IKZMap.h"
#include "data/IKZNull.h"
#include "data/IKZSet.h"
#include "io/IKZFile.h"
#include "io/IKZSerializer.h"
#include "util/JSON.h"

#include <bit>
#include <sys/resource.h>

namespace kzfoundation::tests {
namespace {

using SerializerTest = FoundationTest;
using JSONTest = FoundationTest;

// Puts the highest byte of each word first, whatever the machine's own order: 0x61620000 becomes
// 'a', 'b' and two zero bytes.
std::string Words(std::initializer_list<uint32_t> words)
{
    std::string bytes;
    for (const uint32_t word : words) {
        for (const int shift : {24, 16, 8, 0})
            bytes += static_cast<char>(word >> shift);
    }
    return bytes;
}

std::string Serialized(const IKZType* value)
{
    auto* channel = MakeAutoReleased<TrickleChannel>();
    // The flush comes before the bytes are taken, so that nothing the serializer still holds is
    // missed.
    IKZSerializer::Create(channel, channel)->Serialize(value)->Flush();
    return channel->bytes;
}

IKZType* Deserialized(const std::string& bytes)
{
    auto* channel = MakeAutoReleased<TrickleChannel>(bytes);
    return IKZSerializer::Create(channel, channel)->Deserialize();
}

// On Linux ru_maxrss is a high-water mark in kilobytes. It does not fall when memory is freed, so
// a difference of two readings also shows a large block that was held for a moment.
long PeakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST_F(SerializerTest, EveryValueHasItsBytes)
{
    test::WriteFile(m_folder / "data", "abcde");
    // The first word is the type's tag. Strings and data follow with their length and bytes,
    // filled up with zeros to a whole word: "ab" is 4, 2, 0x61620000. Numbers of 64 bits have
    // their high word first, and a date is in milliseconds, so 1.063 gives 0, 1063.
    const std::pair<IKZType*, std::string> cases[] = {
        {IKZNull::Nil(), Words({0})},
        {Number(-5), Words({1, 0xFFFFFFFB})},
        {IKZBool::True(), Words({2, 1})},
        {IKZNumber::Create(1.5), Words({3, 0x3FF80000, 0})},
        {IKZNumber::Create(-2.0), Words({3, 0xC0000000, 0})},
        {IKZNumber::Create(std::numeric_limits<double>::infinity()), Words({3, 0x7FF00000, 0})},
        {IKZNumber::Create(std::numeric_limits<double>::denorm_min()), Words({3, 0, 1})},
        {IKZNumber::Create(std::bit_cast<double>(0x7FF8000000000123)), Words({3, 0x7FF80000, 0x123})},
        {"ab"_kz, Words({4, 2, 0x61620000})},
        {IKZString::Create(std::string(5000, 'a')), Words({4, 5000}) + std::string(5000, 'a')},
        {IKZFile::ReadAll(PathOf("data"), 5), Words({5, 5, 0x61626364, 0x65000000})},
        {IKZList::Create({Number(5), IKZList::EmptyList()}), Words({6, 2, 1, 5, 6, 0})},
        {IKZMap::Create({Number(1), Number(7), Number(3), Number(8)}), Words({7, 2, 1, 3, 1, 8, 1, 1, 1, 7})},
        {IKZNumber::Create(int64_t{1} << 32), Words({8, 1, 0})},
        {IKZDate::Create(1.063), Words({9, 0, 1063})},
    };
    for (const auto& [value, bytes] : cases) {
        EXPECT_EQ(Serialized(value), bytes) << Text(value);
        // This covers the NaN too, which == on doubles would call unequal to itself. Writing the
        // copy again then shows that its payload, 0x123, is kept.
        EXPECT_TRUE(value->Equals(Deserialized(bytes))) << Text(value);
        EXPECT_EQ(Serialized(Deserialized(bytes)), bytes) << Text(value);
        // For "ab" the byte cut off is mere filling, and its absence must still be an error.
        EXPECT_THROWS(Deserialized(bytes.substr(0, bytes.size() - 1)), KZEndOfFile, "<End Of File>");
    }
    // The input claims two entries with the same null key, with values 1 and 2; the first one
    // stays and the count becomes 1.
    EXPECT_EQ(Serialized(Deserialized(Words({7, 2, 0, 1, 1, 0, 1, 2}))), Words({7, 1, 0, 1, 1}));
    EXPECT_THROWS(Serialized(IKZMutableSet::Create()), KZIllegalArgument, StartsWith("KZSerialize unknown Type: <"));
}

TEST_F(SerializerTest, DamagedInputCostsNeitherTheStackNorMemory)
{
    EXPECT_THROWS(Deserialized(Words({10})), KZException, EndsWith("InternalDeserialize(): Unknown type id: 10"));
    EXPECT_THROWS(Deserialized(Words({6, 0x80000000})), KZIllegalArgument, "size < 0");

    const long before = PeakKilobytes();
    // Each claims a size of 0x7FFFFFFF with a single word behind it. Setting memory aside for the
    // claim would show in the peak.
    for (const uint32_t tag : {4, 5, 6, 7})
        EXPECT_THROWS(Deserialized(Words({tag, 0x7FFFFFFF, 0})), KZEndOfFile, "<End Of File>");
    EXPECT_LT(PeakKilobytes() - before, 100'000);

    std::string nested;
    for (int depth = 0; depth < 200'000; ++depth)
        nested += Words({6, 1});
    EXPECT_THROWS(Deserialized(nested), KZIllegalArgument, HasSubstr("nested"));
}

TEST_F(JSONTest, WritesCompactlyWhatItReadsLeniently)
{
    // Reading stops after the first value, so " rest" is ignored. Of two equal keys the first
    // wins, an integer too large is held at the 64-bit maximum, and a surrogate pair becomes one
    // character.
    const std::pair<const char*, const char*> cases[] = {
        {" [ 1 ,\n-0.1, 1e2 ,true,false,null,[ ],{ } ] rest", "[1,-0.1,100,true,false,null,[],{}]"},
        {R"({"a":1234567.0 , "a":2})", R"({"a":1.23457e+06})"},
        {"[99999999999999999999]", "[9223372036854775807]"},
        {R"(["\u0041\ud83d\ude00\/\b\f\n\r\t\"\\\u0001é"])", "[\"A😀/\\b\\f\\n\\r\\t\\\"\\\\\x01é\"]"},
    };
    for (const auto& [text, written] : cases)
        EXPECT_EQ(Text(JSON::Write(JSON::Read(IKZString::Create(text)))), written);
    // A bare number can be read at the top level, though Write takes nothing but a list or a map
    // there.
    EXPECT_TRUE(JSON::Read("12"_kz)->Equals(Number(12)));
}

TEST_F(JSONTest, SaysWhatIsWrong)
{
    const std::pair<std::string, const char*> cases[] = {
        {"[1,2,]", "Bad JSON data"},
        {"[1 2]", "Bad JSON list"},
        {R"({"a":1,})", "Bad JSON map key"},
        {R"({"a" 1})", "Bad JSON map value"},
        {R"({"a":1])", "Bad JSON map pair"},
        {"trux", "Bad JSON literal"},
        {"1-2", "Bad JSON number '1-2'"},
        {R"("\q")", "Bad JSON escaped character 'q'"},
        {R"("\u00zz")", R"(Bad unicode escape '\u00zz')"},
        {std::string(1'000'000, '['), "Values nested deeper than 256"},
    };
    for (const auto& bad : cases)
        EXPECT_THROWS(JSON::Read(IKZString::Create(bad.first)), KZIllegalArgument, bad.second);
    EXPECT_THROWS(JSON::Read("\"open"_kz), KZEndOfFile, "Incomplete JSON data");

    EXPECT_THROWS(JSON::Write("a"_kz), KZIllegalArgument, StartsWith("Bad type (must be IKZList or IKZMap): "));
    EXPECT_THROWS(JSON::Write(IKZList::Create({IKZDate::Create(0)})), KZIllegalArgument,
                  "Bad JSON object Type: kzfoundation::util::Date");
    EXPECT_THROWS(JSON::Write(IKZMap::Create({Number(1), Number(1)})), KZIllegalArgument,
                  "Bad JSON map key type: kzfoundation::data::Int");
    IKZMutableList* cycle = IKZMutableList::Create();
    EXPECT_THROWS(JSON::Write(cycle->Add(cycle)), KZIllegalArgument, HasSubstr("nested"));
    // The list holds itself, a cycle that reference counting cannot undo, so it is emptied by
    // hand.
    cycle->Clear();
}

} // namespace
} // namespace kzfoundation::tests
