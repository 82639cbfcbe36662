/*
 * Compares the XML helpers' output with exact strings, from escaping and request building to
 * parsing calls, reading single values and decoding Base64. The request builders depend on the
 * escaping covered first, since their arguments arrive as plain text and end up inside elements
 * and attributes.
 */
#include "xml/XmlHelpers.h"

#include "support/TestHost.h"

#include <gmock/gmock.h>

namespace vora {
namespace {

using testing::ElementsAre;

class XmlHelpersTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(host.SetUp(), HarbexErrorCode_success); }

    test::TestHost host;
};

TEST_F(XmlHelpersTest, OnlyWhatXmlCannotCarryIsReplaced)
{
    EXPECT_EQ(ToUTF8(EscapeXMLContent(IKZString::Create("\"&'<>\té😀\n"))), "&quot;&amp;&apos;&lt;&gt;\té😀\n");
    // XML 1.0 allows none of U+0001, U+FFFE and U+FFFF, so each becomes U+FFFD, while U+FEFF and
    // the carriage return are allowed and stay.
    EXPECT_EQ(EscapeXMLContent("\x01-\uFFFE\uFFFF\uFEFF\r"), "\uFFFD-\uFFFD\uFFFD\uFEFF\r");
    // A malformed sequence becomes one replacement character whatever its length, even the five
    // bytes of the last case. The < after it must still be escaped, so the truncated \xC3 may not
    // swallow it.
    for (const std::string malformed : {"\xED\xA0\x80", "\xC0\xBC", "\xC3", "\x80", "\xF8\x90\x80\x80\x80"})
        EXPECT_EQ(EscapeXMLContent(malformed + "<"), "\uFFFD&lt;");
    EXPECT_THROW(EscapeXMLContent(static_cast<IKZString*>(nullptr)), KZNullPtr);
}

TEST_F(XmlHelpersTest, OnlyAWellFormedFragmentStaysMarkup)
{
    for (const char* markup :
         {"", "it's text", "<a k='v'/>", "one<a/><b>two</b>", "a &amp; b", "<![CDATA[<]]>", "<x:y/>"})
        EXPECT_EQ(EscapeUnlessMarkup(markup), markup);
    // These come back escaped as a whole. Two of them close a fragment element they never opened,
    // so text that would parse only within such a wrapper does not count as markup, and neither
    // does a prolog.
    for (const char* text :
         {"Save & Close", "1 < 2", "bell\a", "<a>&#1;</a>", "<a>", "]]>", "&nbsp;", "</string><string>",
          "</fragment><fragment>", "</fragment><!--", "<?xml version='1.0'?><a/>", "<!DOCTYPE a><a/>"})
        EXPECT_EQ(EscapeUnlessMarkup(text), EscapeXMLContent(text));
    // Trying out text that turns out not to be markup is no error and leaves no line in the log.
    EXPECT_THAT(host.Errors(), ElementsAre());
}

TEST_F(XmlHelpersTest, RequestsHaveTheirShapeAndEscapeTheirArguments)
{
    const std::string handler = R"(<invoke name="ExtensionEventHandler_2_0" returntype="xml"><arguments>)";

    EXPECT_EQ(CreateStageManagerRequestXMLString("load"),
              R"(<invoke name="load" returntype="xml"><arguments></arguments></invoke>)");
    EXPECT_EQ(
        CreateStageManagerRequestXMLString("a\"b", "<id>"),
        R"(<invoke name="a&quot;b" returntype="xml"><arguments><string>&lt;id&gt;</string></arguments></invoke>)");
    EXPECT_EQ(CreateMenuItemClickEventXMLString("ext", "Click", "<1", "Save & Close"),
              handler + "<string>ext</string><string>Click</string><object>"
                        R"(<property id="menuItemId"><string>&lt;1</string></property>)"
                        R"(<property id="menuItemName"><string>Save &amp; Close</string></property>)"
                        "</object></arguments></invoke>");
    // The extension's id is the last parameter but the first string of the request.
    EXPECT_EQ(CreateSimplePanelEventXMLString("Event", "type", "name", "ext"),
              handler + "<string>ext</string><string>Event</string><object>"
                        R"(<property id="eventType"><string>type</string></property>)"
                        R"(<property id="name"><string>name</string></property>)"
                        "</object></arguments></invoke>");
    // With an empty type the whole object is left out, even though a name was given.
    EXPECT_EQ(CreateSimplePanelEventXMLString("Event", "", "name", "ext"),
              handler + "<string>ext</string><string>Event</string></arguments></invoke>");
}

TEST_F(XmlHelpersTest, ACallYieldsItsStringsAndNullsInOrder)
{
    std::string name;
    // The entry already there shows that parsing appends to the vector instead of clearing it, and
    // that the failed calls add nothing.
    std::vector<std::string> arguments{"earlier"};
    for (const char* bad : {"text", "<call name='f'/>", "<invoke/>"})
        EXPECT_EQ(ParseExternalInterfaceXML(bad, name, arguments), 1) << bad;

    // Four properties give three strings: the number is passed over, null becomes an empty string,
    // and the blanks around b are kept.
    EXPECT_EQ(
        ParseExternalInterfaceXML("<invoke name='f'><arguments><array><property><string>a&amp;</string></property>"
                                  "<property><number>1</number></property><property><null/></property>"
                                  "<property><string> b </string></property></array></arguments></invoke>",
                                  name, arguments),
        0);
    EXPECT_EQ(name, "f");
    EXPECT_THAT(arguments, ElementsAre("earlier", "a&", "", " b "));
}

TEST_F(XmlHelpersTest, AValueIsEmptyWhenAbsentAndNullWhenTheTextIsNotXml)
{
    // Only the first b counts, and its value includes nested text: 1 and the 2 of c give 12.
    EXPECT_EQ(ToUTF8(GetXmlValue("<a><b>1<c>2</c></b><b>3</b></a>"_kz, "b"_kz)), "12");
    EXPECT_TRUE(AreEqual(GetXmlValue("<a/>"_kz, "b"_kz), IKZString::Empty()));
    EXPECT_EQ(GetXmlValue("<a>"_kz, "b"_kz), nullptr);
}

TEST_F(XmlHelpersTest, Base64DecodesToBytesAndSkipsTheRest)
{
    // The text decodes to 00 FF 61 62 across the line break. The literal is split because \xff
    // would take the following letters as hex digits, and its length is given because it starts
    // with a zero byte.
    EXPECT_EQ(DecodeBase64("AP9h\nYg=="), std::string("\0\xff"
                                                      "ab",
                                                      4));
    EXPECT_EQ(DecodeBase64("{é}YQ"), "a");
    EXPECT_EQ(DecodeBase64(""), "");
}

} // namespace
} // namespace vora
