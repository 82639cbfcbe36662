/*
 * Pins down how version texts and ranges are parsed, printed, compared and matched. Parsing goes
 * through VersionRange, which takes a single version as well as a bracketed range. The error cases
 * fix the exact messages, including the position they name. The later tests build on parsing that
 * works and check ordering and containment.
 */
#include "ExtensionTest.h"

namespace vora::extension::tests {
namespace {

using VersionTest = kzfoundation::tests::FoundationTest;

TEST_F(VersionTest, ReadsVersionsAndRanges)
{
    // Missing parts are filled with 0 in the printed form. Leading zeros do not count towards the
    // limit of nine digits, so a part of 13 digits can still read as 1. Outside a range the fourth
    // part may hold spaces and a bracket.
    const std::pair<const char*, const char*> cases[] = {
        {"1", "1.0.0"},
        {"1.2", "1.2.0"},
        {"1.2.3.a b]", "1.2.3.a b]"},
        {"999999999.0000000000001", "999999999.1.0"},
        {"[1,2]", "[1.0.0,2.0.0]"},
        {"(1.0.0.rc,2.10.3.x)", "(1.0.0.rc,2.10.3.x)"},
    };
    for (const auto& [text, description] : cases)
        EXPECT_EQ(Text(IVersionRange::VersionRange(String(text))), description);
}

TEST_F(VersionTest, SaysWhatIsWrongWithAText)
{
    // Positions count from 0. The comma decides how a text is read: "[1.0]" has none and is taken
    // for a plain version, while "1,2" is taken for a range that lacks its bracket at position 0.
    // Blanks are not trimmed. Within a range a bracket ends the fourth part, so "[1.0.0.a],2]"
    // fails at position 8.
    const std::pair<std::string, std::string> cases[] = {
        {"", "Invalid version declaration ''"},
        {"1.2.3.", "Invalid version declaration '1.2.3.'"},
        {"1..2", "Wrong symbol at pos 2 ('.) for version declaration '1..2'"},
        {"1.2.3.a.b", "Wrong symbol at pos 7 ('.) for version declaration '1.2.3.a.b'"},
        {" 1", "Wrong symbol ' ' in version: Must be a number"},
        {"1é", "Wrong symbol 'é' in version: Must be a number"},
        {"[1.0]", "Wrong symbol '[' in version: Must be a number"},
        {"[1, 2]", "Wrong symbol ' ' in version: Must be a number"},
        {"1000000000", "A version part may only have up to 9 digits (0 - 999999999)"},
        {"[1,2", "Invalid ranged version declaration '[1,2'"},
        {"1,2", "Wrong symbol at pos 0 ('1) for ranged version declaration '1,2'"},
        {"[1.,2]", "Wrong symbol at pos 3 (',) for ranged version declaration '[1.,2]'"},
        {"[1,]", "Wrong symbol at pos 3 (']) for ranged version declaration '[1,]'"},
        {"[1.0.0.a],2]", "Wrong symbol at pos 8 (']) for ranged version declaration '[1.0.0.a],2]'"},
        {"[1,2] ", "Wrong symbol at pos 5 (' ) for ranged version declaration '[1,2] '"},
    };
    for (const auto& [text, message] : cases)
        EXPECT_THROWS(IVersionRange::VersionRange(String(text)), KZIllegalArgument, message);
    // Numbers passed directly skip the parser, so the limits have to hold here as well.
    EXPECT_THROWS(IVersion::Version(1, -2, 0, nullptr), KZIllegalArgument, "A version part may not be negative: -2");
    EXPECT_THROWS(IVersion::Version(1, 0, 1'000'000'000, nullptr), KZIllegalArgument, HasSubstr("): 1000000000"));
}

TEST_F(VersionTest, OrdersByNumbersAndThenByTheBytesOfTheSpecialText)
{
    // A version without a fourth part comes before the same version with one, and 9 comes before
    // 10 because parts are numbers. The full-width letter and the emoji tell the orders apart:
    // their UTF-8 starts with EF and F0, but in UTF-16 units the emoji's D83D would come before
    // FF21.
    const Texts ascending{"1", "1.0.0.B", "1.0.0.a", "1.0.0.aa", "1.0.0.Ａ", "1.0.0.😀", "1.0.9", "1.0.10", "1.1", "2"};
    for (size_t i = 0; i < ascending.size(); ++i) {
        for (size_t j = 0; j < ascending.size(); ++j) {
            const IVersion* a = IVersion::Version(String(ascending[i]));
            const IVersion* b = IVersion::Version(String(ascending[j]));
            // Compares every pair in both directions and each version with itself, so the three
            // methods must agree with one another.
            EXPECT_EQ(std::tuple(a->IsLessThan(b), a->Equals(b), a->IsGreaterThan(b)), std::tuple(i<j, i == j, i> j))
                << ascending[i] << " and " << ascending[j];
        }
    }
}

TEST_F(VersionTest, RangesIncludeOnlyTheirInclusiveBounds)
{
    const auto contained = [](const char* range) {
        Texts versions{"3.9", "4", "4.9.9", "5", "6"};
        std::erase_if(versions, [&](const std::string& version) {
            return !IVersionRange::VersionRange(String(range))->Contains(IVersion::Version(String(version)));
        });
        return versions;
    };
    EXPECT_THAT(contained("[4.0,5.0)"), ElementsAre("4", "4.9.9"));
    EXPECT_THAT(contained("(4.0,5.0]"), ElementsAre("4.9.9", "5"));
    // A plain version is a lower bound that is included, with no upper bound, so even 6 is
    // contained.
    EXPECT_THAT(contained("4.0"), ElementsAre("4", "4.9.9", "5", "6"));
}

} // namespace
} // namespace vora::extension::tests
