/*
 * Checks small helpers on their own, without setting up the library: enum names, version
 * comparison, path conversion and the system colour. Unusual input gets as much attention as
 * ordinary input.
 */
#include "core/EnumNames.h"
#include "core/Paths.h"
#include "core/SystemColor.h"
#include "core/VersionString.h"

#include <gmock/gmock.h>
#include <set>

namespace {

using namespace testing;
using namespace vora;

TEST(EnumNames, EveryNamedErrorCodeSurvivesTheRoundTrip)
{
    // Values without a name come back as 40, the code for unknown text. The loop also covers one
    // value outside each end of the named range.
    const std::set unnamed{-1, 10, 11, 12, 17, 18, 19, 32, 43, 44, 45, 46, 48, 49, 50, 53};
    for (int value = -1; value <= 53; ++value)
        EXPECT_EQ(GetErrorCode(GetErrorCodeStr(HarbexErrorCode(value)).c_str()), unnamed.contains(value) ? 40 : value);
    EXPECT_EQ(GetErrorCodeStr(HarbexErrorCode(22)), "HarbexErrorCode_extensionNotFound");
    EXPECT_EQ(GetErrorCode(nullptr), 40);
}

TEST(EnumNames, OnlyExactNamesAndSingleValuesMatch)
{
    EXPECT_EQ(GetWindowType("Custom"), 16);
    // Text that is not found gives the largest int, whereas GetErrorCode falls back to 40.
    EXPECT_EQ(MapManifestWindowStrToWinType("panel"), 0x7fffffff);
    EXPECT_EQ(GetWindowTypeStr(HarbexWindowType(3)), "HarbexWindowType_lastValue");
    EXPECT_EQ(GetPanelState("HarbexReskin"), 4);
    EXPECT_EQ(GetPanelStateStr(HarbexStateChangeType(5)), "HarbexStateChange_lastValue");
    EXPECT_EQ(GetRequestResult("HarbexRequestDenied"), 3);
    // The name comes wrapped in markup, hence the angle brackets around it.
    EXPECT_THAT(GetRequestResultStr(HarbexRequestFailed), HasSubstr(">HarbexRequestFailed<"));
    EXPECT_THAT(GetRequestResultStr(HarbexRequestResult(7)), HasSubstr(">HarbexRequestResultUnknown<"));
}

TEST(VersionString, ComparesNumbersAndOnlyTheFirstExtraPart)
{
    // A missing part counts as 0, an empty one is skipped, outer white space is ignored and a
    // fifth part has no effect. A part too large for 32 bits must still compare as greater.
    const std::tuple<const char*, const char*, int> cases[] = {
        {"4.0.2", "4.0.2.0", 0}, {"4.0.2.1", "4.0.2", 1}, {"4.0.2.0.5", "4.0.2", 0},   {"10.0", "9.9", 1},
        {" 4.1\t\n", "4.1", 0},  {"4..1", "4.1", 0},      {"4.99999999999", "4.1", 1}, {"4.1beta", "4.2", -1}};
    for (const auto& [a, b, order] : cases) {
        // Each pair is compared both ways, which also requires results of exactly -1, 0 or 1.
        EXPECT_EQ(VersionString(a).compare(VersionString(b)), order) << a;
        EXPECT_EQ(VersionString(b).compare(VersionString(a)), -order) << a;
    }
    EXPECT_LT(VersionString("9998.1"), VersionString(9999, 0, 0));
    // A part of 9999 is accepted above, but 10000 is refused, as are blank and null texts.
    EXPECT_THROW(VersionString(0, 10000, 0), std::runtime_error);
    EXPECT_THROW(VersionString(" \r"), std::runtime_error);
    EXPECT_THROW(VersionString(nullptr), std::runtime_error);
}

TEST(Paths, AUrlIsEncodedAndNamesNoHost)
{
    AutoReleasePoolScope pool;
    // An unencoded # would start a fragment and cut the path short. The three slashes leave the
    // host empty.
    EXPECT_EQ(ToUTF8(ChangePathToURL("/My Pages/#1.html"_kz)), "file:///My%20Pages/%231.html");
    EXPECT_EQ(ToUTF8(ChangePathToURL(""_kz)), "");
}

TEST(SystemColor, IsBlackWithoutADisplay)
{
    // Only the end of the text is compared, that is the blue part.
    EXPECT_THAT(GetSystemHighlightColorString(),
                EndsWith(R"(id="blue"><number>0.000000</number></property></object></property>)"));
}

} // namespace
