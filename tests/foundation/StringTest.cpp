/*
 * Checks strings from creation through searching, editing and formatting to decoding and number
 * conversion. Most tests turn the result into UTF-8 text and compare contents, while comparisons
 * of bare pointers check that the very same object came back. Exact hashes and messages are
 * pinned, so a change to either fails here. The C locale belongs to the whole process, so the test
 * that changes it also puts it back.
 */
#include "FoundationTest.h"

#include "base/IKZAllocator.h"
#include "data/IKZMutableString.h"
#include "support/CommaLocale.h"
#include "system/PlatformString.h"
#include "util/IKZEncoding.h"
#include "util/JSON.h"

#include <clocale>
#include <cstring>
#include <deque>
#include <sys/mman.h>
#include <unistd.h>

namespace kzfoundation::tests {
namespace {

using StringTest = FoundationTest;

template <class... Args>
std::string Formatted(const char* format, const Args&... args)
{
    return ToUTF8(IKZString::Format(format, args...));
}

TEST_F(StringTest, EveryKindOfStringHashesAndComparesAlike)
{
    EXPECT_EQ(IKZString::Empty()->Hash(), 0u);
    auto* owned = static_cast<char16_t*>(IKZAllocator::Malloc()->Allocate(4));
    owned[0] = 'a';
    const std::initializer_list<IKZString*> kinds = {"a"_kz, IKZString::Create("a"), IKZMutableString::Create("a"_kz),
                                                     IKZString::Wrap(owned, IKZAllocator::Malloc()),
                                                     IKZString::Create(IKZString::CreateCFString("a"_kz))};
    for (IKZString* string : kinds) {
        // A fixed number, not just agreement among the kinds, so that a change of the hash
        // function itself fails too.
        EXPECT_EQ(string->Hash(), 1062u);
        EXPECT_EQ(std::u16string(string->UTF16()), u"a");
        EXPECT_FALSE(string->Equals(IKZString::Create("b")) || string->Equals(Number(1)) || string->Equals(nullptr));
        for (IKZString* other : kinds)
            EXPECT_TRUE(string->Equals(other));
    }
    // These texts differ only in the ninth of their 17 units, which the hash leaves out; the next
    // line shows that the tenth counts. Equal hashes therefore do not prove that two strings are
    // equal.
    EXPECT_EQ("12345678-abcdefgh"_kz->Hash(), "12345678+abcdefgh"_kz->Hash());
    EXPECT_NE("12345678-abcdefgh"_kz->Hash(), "12345678-Abcdefgh"_kz->Hash());
}

TEST_F(StringTest, LiteralsKeepTheirIdentityHoweverManyThereAre)
{
    // A deque leaves its elements in place as it grows, so the pointers given to Literal stay
    // valid, and static keeps the characters beyond the end of the test.
    static std::deque<std::string> texts;
    std::vector<IKZString*> literals;
    literals.reserve(2000);
    for (int i = 0; i < 2000; ++i)
        literals.push_back(IKZString::Literal(texts.emplace_back("literal " + std::to_string(i)).c_str()));
    for (int i = 0; i < 2000; ++i) {
        // The copy lies at another address, so the literal has to be found by its text.
        const std::string elsewhere = texts[i];
        ASSERT_EQ(IKZString::Literal(elsewhere.c_str()), literals[i]);
        ASSERT_EQ(ToUTF8(literals[i]), elsewhere);
    }
}

TEST_F(StringTest, SearchesAndCuts)
{
    EXPECT_EQ("ab"_kz->IndexOf("b"_kz), (Range{1, 1}));
    // The search sees only "ab", and a match would need the unit after it.
    EXPECT_EQ("abc"_kz->IndexOf("bc"_kz, 0, 2), (Range{-1, 0}));
    EXPECT_EQ(""_kz->IndexOf(""_kz), (Range{-1, 0}));
    EXPECT_THAT(Texts("a//b/"_kz->Split("/"_kz)->Iterator()), ElementsAre("a", "", "b", ""));
    EXPECT_EQ(Text("  X y\t"_kz->Trim()->ToLowerCase()->Concat("!"_kz)), "x y!");
    // Compares pointers: with nothing to cut off, Trim returns the string itself.
    EXPECT_EQ("x"_kz->Trim(), "x"_kz);
    EXPECT_EQ("12abc"_kz->IntValue(), 12);
    EXPECT_EQ("ff"_kz->ParseInt(16), 255);
    EXPECT_THROWS("abc"_kz->ParseInt(), KZSysError, StartsWith("strtol() failed"));
    // Start 2 plus length 5 gives the 7 in the message.
    EXPECT_THROWS("abcdef"_kz->Substring(2, 5), KZOutOfRange, "Index out of bounds 7  [0:6]");
    EXPECT_THROWS("a"_kz->Split(""_kz), KZIllegalArgument, HasSubstr("empty"));
}

TEST_F(StringTest, EditsWorkAcrossTheInlineRoomAndOnTheStringItself)
{
    IKZMutableString* text = IKZMutableString::Create("aaaa"_kz);
    // Matches do not overlap and the result is not searched again: "aaaa" holds two of them and
    // becomes "aa".
    EXPECT_EQ(text->ReplaceAll("aa"_kz, "a"_kz), 2);
    EXPECT_THROWS(text->ReplaceAll(""_kz, "a"_kz), KZIllegalArgument, HasSubstr("empty"));
    EXPECT_THROWS(text->Insert(3, u"x"), KZOutOfRange, "Index out of bounds 3  [0:3]");

    std::string expected = "aab";
    text->AppendChar('b');
    for (int i = 0; i < 10; ++i) {
        // The inserted text is the string being shifted and grown, so it must go in as it stood
        // before the call. Each round doubles the length, from 3 up to 3072.
        text->Insert(1, text);
        expected.insert(1, expected);
    }
    EXPECT_EQ(Text(text->Replace(1, 2, "-"_kz)->Delete(0, 1)->TakeString()), "-" + expected.substr(3));
    EXPECT_EQ(Text(text->AppendFormat(" %d ", 5)->Trim()), "5");
}

TEST_F(StringTest, FormatsLikePrintfAndKnowsObjects)
{
    EXPECT_EQ(Formatted("%d%% %05d %x %hhd %lld%", 5, -42, -1, 257, -(int64_t{1} << 40)),
              "5% -0042 ffffffff 1 -1099511627776");
    EXPECT_EQ(Formatted("[%-5s][%5S][%.1s][%5s]", "ab", u"ab", "ab", nullptr), "[ab   ][   ab][a][(null)]");
    // %c keeps only the low byte, 0xE9, while %C keeps the whole unit.
    EXPECT_EQ(Formatted("%c%C %.2f", 0x1E9, 0x1E9, 0.5), "éǩ 0.50");
    EXPECT_EQ(Formatted("%@ %@ %& %&", "x"_kz, KZRef<IKZString>(), IKZList::EmptyList(), std::bad_cast()),
              "x (null) kzfoundation::data::List std::bad_cast");
    EXPECT_EQ(Formatted("%s %s", "é", "\xE9"), "é é");
    // The type of the argument decides what is written, not the conversion letter.
    EXPECT_EQ(Formatted("%s %d", 7, "seven"), "7 seven");

    int untouched = -1;
    // %n uses up its argument but stores nothing. If it did not use it up, %d would print the
    // pointer.
    EXPECT_EQ(Formatted("abc%n%d", &untouched, 1), "abc1");
    EXPECT_EQ(untouched, -1);

    EXPECT_THROWS(Formatted("%*d", 1), KZIllegalArgument, "'*' not supported as field width");
    EXPECT_THROWS(Formatted("%.*s", 1), KZIllegalArgument, "'*' not supported as field precision");
    // Leading zeros are fine up to a limit: the list below has the same specification with one
    // zero more, which is refused.
    EXPECT_EQ(Formatted("%000000000001d", 1), "1");
    for (const char* format : {"%k", "%5", "%0000000000001d", "%d %d"})
        EXPECT_THROWS(Formatted(format, 1), KZIllegalArgument, "Invalid format spec") << format;
}

TEST_F(StringTest, APrecisionBoundsWhatATextConversionReads)
{
    // The texts end where readable memory does, so that reading one unit more faults in any build.
    const size_t page = sysconf(_SC_PAGESIZE);
    auto* memory =
        static_cast<char*>(mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(memory, MAP_FAILED);
    ASSERT_EQ(mprotect(memory + page, page, PROT_NONE), 0);
    char* const end = memory + page;

    // Three units fill the last six bytes of the readable page, with no terminator after them.
    const auto* units = reinterpret_cast<const char16_t*>(end - 6);
    std::memcpy(end - 6, u"abc", 6);
    EXPECT_EQ(Formatted("[%.3S][%-4.2S][%.9S]", units, units, u"ab"), "[abc][ab  ][ab]");
    const char* bytes = end - 3;
    std::memcpy(end - 3, "abc", 3);
    EXPECT_EQ(Formatted("[%.3s][%4.2s]", bytes, bytes), "[abc][  ab]");
    munmap(memory, 2 * page);
}

TEST_F(StringTest, NumbersIgnoreTheLocale)
{
    const test::CommaLocale locale;
    ASSERT_TRUE(std::setlocale(LC_ALL, ""));
    // With a point as separator, the expectations below would hold even for code that follows the
    // locale.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    EXPECT_EQ(Text(IKZString::Create(1.5)), "1.500000");
    EXPECT_EQ("1.5"_kz->DoubleValue(), 1.5);
    EXPECT_EQ(Text(JSON::Write(JSON::Read("[1.5]"_kz))), "[1.5]");
    // The conversions must not get their point by leaving the locale changed.
    EXPECT_STREQ(std::localeconv()->decimal_point, ",");
    std::setlocale(LC_ALL, "C");
}

TEST_F(StringTest, DecodesLenientlyButRefusesWhatIsCutOff)
{
    // The flag tells whether encoding the units gives the same bytes again. A lone surrogate
    // passes both ways. A value above U+10FFFF and a five-byte form each become one U+FFFD. The
    // byte after 0xC3 is not checked: 0x41 gives 0xC0 + 0x41 - 0x80 = 0x81, and the stray 0x80
    // stands for itself.
    const struct {
        IKZEncoding* encoding;
        std::string_view bytes;
        std::u16string units;
        bool encodesBack;
    } cases[] = {
        {IKZEncoding::UTF8(), "aé€😀", u"aé€😀", true},
        {IKZEncoding::UTF8(), "\xED\xA0\x80", {0xD800}, true},
        {IKZEncoding::UTF8(), "\xF4\x90\x80\x80\xF8....", u"\uFFFD\uFFFD", false},
        {IKZEncoding::UTF8(), "\xC3\x41\x80", u"\x81\x80", false},
        {IKZEncoding::ASCII(), "\xE9", u"é", false},
        {IKZEncoding::UTF16LE(), "\xAC\x20", u"€", true},
        {IKZEncoding::UTF16BE(), "\x20\xAC", u"€", true},
    };
    for (const auto& [encoding, bytes, units, encodesBack] : cases) {
        const IKZString* string = IKZString::Create(bytes.data(), bytes.size(), encoding);
        EXPECT_EQ(string->UTF16(), units) << Text(encoding);
        EXPECT_TRUE(!encodesBack || string->CString(encoding) == bytes) << Text(encoding);
    }
    EXPECT_THROWS(IKZString::Create("a\xC3"), KZIllegalArgument, "decode failed");
    EXPECT_THROWS(IKZString::Create("é")->CString(IKZEncoding::ASCII()), KZException, "IKZString::CString failed");

    // "a", the four bytes of the emoji and the terminator need six bytes. The copy stops before
    // the character that does not fit, not in the middle of it.
    char buffer[5];
    EXPECT_FALSE(IKZString::Create("a😀")->GetCString(buffer, sizeof buffer, IKZEncoding::UTF8()));
    EXPECT_STREQ(buffer, "a");
}

} // namespace
} // namespace kzfoundation::tests
