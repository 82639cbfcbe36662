/*
 * Builds answers with ResultBuilder and the skin builder and compares the XML they leave in the
 * caller's string. A builder is bound to that string when it is made, collects properties one by
 * one, and hands them over in SetResult, so each test calls that last. The first test compares the
 * raw text, the others the short notation that Brief makes of it. An AutoReleasePoolScope opens
 * each test, before the first IKZ object is made.
 */
#include "commands/HarbexSkinInfoResultBuilder.h"

#include "CallTest.h"
#include "extension/IVersion.h"

namespace vora::commands {
namespace {

using harbex::util::HarbexSkinInfoResultBuilder;
using harbex::util::ResultBuilder;

TEST(ResultBuilderTest, WritesTypedValuesAndEscapesIdsAndStrings)
{
    AutoReleasePoolScope pool;
    std::string answer = "untouched";
    ResultBuilder builder(answer);
    builder.CreateProperty("<&\"'>"_kz, "a<\n"_kz);
    // The cast picks the string overload, which a bare nullptr could not do. A null string still
    // yields its property, with the text (null).
    builder.CreateProperty("s"_kz, static_cast<IKZString*>(nullptr));
    builder.CreateProperty("n"_kz, IKZNumber::Create(-3));
    builder.CreateProperty("b"_kz, IKZBool::False());
    // 7 is no named result, so the answer has to fall back to HarbexRequestResultUnknown.
    builder.CreateProperty("r"_kz, static_cast<HarbexRequestResult>(7));
    // Raw data goes in as it stands, so here the angle brackets must survive that were escaped in
    // the id above.
    builder.AppendRAWData("<raw/>"_kz);
    // Nothing may reach the bound string before SetResult, which then replaces the old content and
    // does not append to it.
    EXPECT_EQ(answer, "untouched");

    builder.SetResult();
    EXPECT_EQ(answer, "<property id=\"&lt;&amp;&quot;&apos;&gt;\"><string>a&lt;\n</string></property>"
                      R"(<property id="s"><string>(null)</string></property>)"
                      R"(<property id="n"><number>-3</number></property><property id="b"><false/></property>)"
                      R"(<property id="r"><string>HarbexRequestResultUnknown</string></property><raw/>)");
}

TEST(ResultBuilderTest, WritesVersionRanges)
{
    AutoReleasePoolScope pool;
    std::string answer;
    ResultBuilder builder(answer);
    builder.OpenObject();
    // A square bracket includes its bound and a round one excludes it. The fourth part, beta,
    // becomes the special part of the version.
    builder.CreateProperty("closed"_kz, extension::IVersionRange::VersionRange("[1.2.3,2.0.0.beta)"_kz));
    // A lone version is a lower bound without an upper one: 4 means 4.0.0 or later, and missing
    // parts count as 0.
    builder.CreateProperty("open"_kz, extension::IVersionRange::VersionRange("4"_kz));
    builder.CloseObject();
    builder.SetResult();

    EXPECT_EQ(Brief(answer), "{closed:{lowerBound:{inclusive:true,version:{major:1,minor:2,micro:3,special:null}},"
                             "upperBound:{inclusive:false,version:{major:2,minor:0,micro:0,special:'beta'}}},"
                             "open:{lowerBound:{inclusive:true,version:{major:4,minor:0,micro:0,special:null}},"
                             "upperBound:null}}");
}

TEST(ResultBuilderTest, WritesEveryKindOfSkinColour)
{
    AutoReleasePoolScope pool;
    const HarbexGradientStop stop{0.5f, {1, 0, 0, 1}};
    const HarbexUIColor plain{.type = HarbexColorType_RGB, .rgbColor = {0.2f, 0.25f, 0, 1}};
    const HarbexUIColor gradient{.type = HarbexColorType_Gradient,
                                 .antialiasLevel = HarbexAntialiasLevel_High,
                                 .gradientColor = {HarbexGradientType_Linear, 0, 1, 1, &stop}};
    // Three stops are announced but the pointer to them is null. The builder must go by the
    // pointer and leave the stops property out.
    const HarbexUIColor withoutStops{.type = HarbexColorType_Gradient, .gradientColor = {.numStops = 3}};
    // The null colour has no property in the expected text at all, while the fonts and the three
    // other colours have theirs.
    const HarbexSkinInfo skin{10, "A & B", &plain, &gradient, nullptr, &withoutStops};
    std::string properties;
    HarbexSkinInfoResultBuilder builder(properties, &skin);
    builder.CreateSkinInfo();
    builder.SetResult();

    // The builder writes bare properties without an enclosing object, so the test adds one before
    // Brief reads them. The grey percentage and the highlight colour are not taken from the skin
    // above.
    EXPECT_EQ(Brief("<object>" + properties + "</object>"),
              "{baseFontFamily:'A & B',baseFontSize:10,backgroundGreyPercentage:100,"
              "appBarBackgroundColor:{type:'HarbexColorType_RGB',antiAliasLevel:'HarbexAntialiasLevel_None',"
              "color:{red:0.200000,green:0.250000,blue:0.000000,alpha:1.000000}},"
              "panelBackgroundColor:{type:'HarbexColorType_Gradient',antiAliasLevel:'HarbexAntialiasLevel_High',"
              "gradient:{type:'HarbexGradientType_Linear',direction:{x:0.000000,y:1.000000},"
              "stops:[{offset:0.500000,color:{red:1.000000,green:0.000000,blue:0.000000,alpha:1.000000}}]}},"
              "panelBackgroundColorSRGB:{type:'HarbexColorType_Gradient',antiAliasLevel:'HarbexAntialiasLevel_None',"
              "gradient:{type:'HarbexGradientType_Linear',direction:{x:0.000000,y:0.000000}}},"
              "systemHighlightColor:{red:0.000000,green:0.000000,blue:0.000000}}");
}

} // namespace
} // namespace vora::commands
