/*
 * Drives the XPath evaluator through its public interface: a string is parsed into a document,
 * queries or child walks lead to nodes, and their values are compared as UTF-8. The fixture sets
 * up a host first, whose captured log shows what a refused document or a bad expression reported.
 * The later tests turn to input that must be refused and to the process-wide settings of libxml2,
 * which a parse must leave as they were.
 */
#include "xml/IXPathEvaluator.h"

#include "support/TestHost.h"

#include <cmath>
#include <gmock/gmock.h>
#include <libxml/parser.h>

namespace vora::xml {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

std::string Repeat(const std::string& text, int count)
{
    std::string repeated;
    while (count-- > 0)
        repeated += text;
    return repeated;
}

std::vector<std::string> Values(IKZList* nodes)
{
    std::vector<std::string> values;
    for (IXPathNode* node : Each<IXPathNode>(nodes))
        values.push_back(ToUTF8(node->GetStringValue()));
    return values;
}

// The result is a plain pointer, so a caller that needs the node beyond the current release pool
// must take a KZRef, as ANodeKeepsItsDocumentAlive does.
IXPathNode* Root(const std::string& xml)
{
    return IXPathEvaluator::Evaluator(xml.c_str())->Evaluate("/*"_kz)->GetFirstNode();
}

// Has the signature libxml2 wants for a generic error handler; the context pointer is the counter
// itself.
void CountMessage(void* count, const char*, ...)
{
    ++*static_cast<int*>(count);
}

void CountError(void* count, xmlError*)
{
    ++*static_cast<int*>(count);
}

class XPathEvaluatorTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(host.SetUp(), HarbexErrorCode_success); }

    test::TestHost host;
};

TEST_F(XPathEvaluatorTest, QueriesStartAtTheRootANodeOrAnOnlyResult)
{
    auto* document = IXPathEvaluator::Evaluator("<a v='4.0'><b><c>1</c></b><b><c>2</c></b><c>3</c></a>");

    // A union comes back in document order, not as written: the attribute belongs to the root's
    // start tag, so 4.0 precedes 1 and 2 although @v stands last.
    EXPECT_THAT(Values(document->Evaluate("b/c | @v"_kz)->GetNodes()), ElementsAre("4.0", "1", "2"));
    // A result with a single node can be queried further, as b[2] is here. Two nodes match plain b
    // below, so that result gives no definite start and the next query is invalid.
    EXPECT_THAT(Values(document->Evaluate("b[2]"_kz)->Evaluate("c"_kz)->GetNodes()), ElementsAre("2"));
    EXPECT_THAT(Values(document->Evaluate("b"_kz)->GetFirstNode()->Evaluate("c"_kz)->GetNodes()), ElementsAre("1"));
    EXPECT_THAT(Values(document->Evaluate("c"_kz)->GetNodes()), ElementsAre("3"));
    EXPECT_FALSE(document->Evaluate("b"_kz)->Evaluate("c"_kz)->IsValid());
    // A number is a valid result but holds no nodes, so its list is empty rather than null. A
    // syntax error gives an empty list too, and only the log tells them apart.
    EXPECT_TRUE(document->Evaluate("count(b)"_kz)->GetNodes()->IsEmpty());
    EXPECT_TRUE(document->Evaluate("b[["_kz)->GetNodes()->IsEmpty());
    EXPECT_THAT(host.Log(), HasSubstr("XPATH Invalid expression"));
}

TEST_F(XPathEvaluatorTest, VariablesAreValuesAndLastForOneQuery)
{
    // The first id holds both kinds of quotes, so no XPath 1.0 string literal could spell it; only
    // a variable can carry it.
    auto* document = IXPathEvaluator::Evaluator(R"(<a><e id="it's &quot;é]">1</e><e id="x">2</e></a>)");
    const auto find = [&](const char* id) {
        return Values(document->Evaluate("e[@id=$id]"_kz, {{"id", IKZString::Create(id)}})->GetNodes());
    };

    EXPECT_THAT(find("it's \"é]"), ElementsAre("1"));
    // Pasted between quotes, this text would turn the condition into @id='' or '1'='1' and select
    // both elements. As a value it is merely an id that no element has.
    EXPECT_THAT(find("' or '1'='1"), ElementsAre());
    EXPECT_THAT(find("x"), ElementsAre("2"));
    // The bindings of the earlier calls are gone, so $id is undefined here and nothing is
    // selected.
    EXPECT_TRUE(document->Evaluate("e[@id=$id]"_kz)->GetNodes()->IsEmpty());
}

TEST_F(XPathEvaluatorTest, NodesAreWalkedReadAndDumped)
{
    IXPathNode* root =
        Root("<a n='12'><E>1</E><x/>one <![CDATA[<two>]]><E k='é'> <![CDATA[&]]></E><t><![CDATA[c]]></t></a>");

    EXPECT_THAT(Values(root->GetChildren("E"_kz)), ElementsAre("1", " &"));
    EXPECT_THAT(Values(root->GetChildren("e"_kz)), ElementsAre());
    EXPECT_EQ(ToUTF8(root->GetChild("x"_kz)->GetParent()->GetName()), "a");
    // The 1 of the first E is absent because it comes before the root's first text of its own; the
    // text of the elements after that point is included, CDATA as well.
    EXPECT_EQ(ToUTF8(root->GetText()->GetContent()), "one <two> &c");
    EXPECT_EQ(ToUTF8(root->GetChild("t"_kz)->GetText()->GetContent()), "c");
    EXPECT_EQ(root->GetAttribute("n"_kz)->GetNumberValue()->DoubleValue(), 12);
    // The root's string value mixes digits and words, so it converts to NaN, which equals nothing
    // and has to be tested with isnan.
    EXPECT_TRUE(std::isnan(root->GetNumberValue()->DoubleValue()));
    // The copy belongs to the caller and is released with delete[], hence the array form of
    // unique_ptr.
    EXPECT_STREQ(std::unique_ptr<char[]>(root->GetChild("E"_kz)->GetStringValueCopy()).get(), "1");
    EXPECT_EQ(ToUTF8(Root("<a><b k='é'>é &amp; <c/></b></a>")->GetChild("b"_kz)->Dump()),
              "<b k=\"é\">é &amp; <c/></b>");
    EXPECT_THROW(root->GetAttribute("n"_kz)->Dump(), KZUnsupportedOperation);
    EXPECT_THROW(root->GetParent(), KZNullPtr);
}

TEST_F(XPathEvaluatorTest, WalkingSelectsWhatAQueryOfTheNameWould)
{
    // In XPath 1.0 a name without a prefix means no namespace at all. The first E is in urn:x
    // through its default namespace and the second in urn:p, which leaves only 3; p:n is likewise
    // not n.
    IXPathNode* root = Root("<a xmlns:p='urn:p' p:n='1'><E xmlns='urn:x' n='2'>1</E><p:E>2</p:E><E>3</E></a>");

    EXPECT_THAT(Values(root->GetChildren("E"_kz)), ElementsAre("3"));
    EXPECT_THAT(Values(root->Evaluate("E"_kz)->GetNodes()), ElementsAre("3"));
    EXPECT_EQ(ToUTF8(root->GetChild("E"_kz)->GetStringValue()), "3");
    EXPECT_FALSE(root->GetAttribute("n"_kz)->IsValid());
    EXPECT_TRUE(root->Evaluate("@n"_kz)->GetNodes()->IsEmpty());
    EXPECT_EQ(ToUTF8(Root("<a xmlns:p='urn:p' p:n='1' n='2'/>")->GetAttribute("n"_kz)->GetStringValue()), "2");
}

TEST_F(XPathEvaluatorTest, WhatIsMissingAnswersHarmlessly)
{
    // Each step from a missing node yields a missing node again, so a chain needs no check until
    // its end.
    IXPathNode* missing = Root("<a/>")->GetChild("b"_kz)->GetText()->GetAttribute("c"_kz);

    EXPECT_EQ(missing->GetStringValue(), nullptr);
    // Pointers are compared here: a document that could not be read and a child that does not
    // exist lead to the same object.
    EXPECT_EQ(IXPathEvaluator::Evaluator(nullptr)->Evaluate("a"_kz)->GetFirstNode(), missing);
    EXPECT_THROW(missing->Evaluate("a"_kz), KZIllegalState);
    EXPECT_THROW(XPathException::AssertValid(missing, "gone"_kz), XPathException);
}

TEST_F(XPathEvaluatorTest, ANodeKeepsItsDocumentAlive)
{
    KZRef<IXPathNode> node;
    {
        // The pool ends before the node is used, so only the reference in node can still hold the
        // document that the query below needs.
        AutoReleasePoolScope inner;
        node = Root("<a><b>kept</b></a>");
    }
    EXPECT_THAT(Values(node->Evaluate("b"_kz)->GetNodes()), ElementsAre("kept"));
}

TEST_F(XPathEvaluatorTest, HostileDocumentsAreRefusedWithAFewLogLines)
{
    // Fifty thousand references to this entity would expand to 2.5 billion characters from a text
    // of a few hundred kilobytes.
    const std::string large = "<!DOCTYPE a [<!ENTITY e '" + Repeat("x", 50'000) + "'>]>";
    std::string attributes;
    for (int index = 0; index < 1000; ++index)
        attributes += " a" + std::to_string(index) + "=\"'>\"";
    // Character references in an entity's value are resolved when it is declared. So &#60;b/>
    // becomes the markup <b/>, and &#38;e; becomes &e;, a nested reference that the declaration
    // does not show literally.
    const std::pair<const char*, std::string> documents[] = {
        {"empty", ""},
        {"not XML", "%s%n plain text"},
        {"not UTF-8", "<a>\xff\xfe</a>"},
        {"an error in every tag", "<a>" + Repeat("<b>&</b>", 10'000) + "</a>"},
        {"deep", Repeat("<a>", 100'000) + Repeat("</a>", 100'000)},
        {"many attributes", "<a" + attributes + "/>"},
        {"default attributes", "<!DOCTYPE a [<!ATTLIST a b CDATA 'c'>]><a/>"},
        {"markup in an entity", "<!DOCTYPE a [<!ENTITY e '&#60;b/>'>]><a>&e;</a>"},
        {"nested entities", "<!DOCTYPE a [<!ENTITY e 'xx'><!ENTITY f '&e;&e;'>]><a>&f;</a>"},
        {"disguised nesting", "<!DOCTYPE a [<!ENTITY e 'xx'><!ENTITY f '&#38;e;'>]><a>&f;</a>"},
        {"repeated entity", large + "<a>" + Repeat("&e;", 50'000) + "</a>"},
        {"repeated in an attribute", large + "<a b='" + Repeat("&e;", 50'000) + "'/>"},
        {"external entity", "<!DOCTYPE a [<!ENTITY e SYSTEM 'file:///etc/passwd'>]><a>&e;</a>"},
        {"parameter entity", "<!DOCTYPE a [<!ENTITY % e SYSTEM 'file:///etc/passwd'>%e;]><a/>"},
    };
    for (const auto& [name, text] : documents) {
        // The log grows over the whole loop, so each document is judged by the difference. The
        // upper limit matters most for the document with 10,000 faulty tags, which must not write
        // a line for each.
        const size_t linesBefore = host.Errors().size();
        EXPECT_FALSE(IXPathEvaluator::Evaluator(text.c_str())->IsValid()) << name;
        EXPECT_THAT(host.Errors().size() - linesBefore, testing::AllOf(testing::Ge(1u), testing::Le(11u))) << name;
    }
    EXPECT_EQ(ToUTF8(Root("<!DOCTYPE a [<!ENTITY e 'tame'>]><a>&e; &amp; &e;</a>")->GetStringValue()), "tame & tame");
    // The same thousand attribute-like pieces are accepted as text and as CDATA, so a limit on
    // attributes may count only those inside a tag.
    EXPECT_TRUE(Root("<a b='c'>" + attributes + "<![CDATA[" + attributes + "]]></a>")->IsValid());
}

TEST_F(XPathEvaluatorTest, TheHostsSettingsAreNeitherUsedNorChanged)
{
    const test::fs::path dtd = host.root.Path() / "a.dtd";
    test::WriteFile(dtd, "<!ATTLIST a secret CDATA 'read'>");
    int hostCalls = 0;
    // Every setting from here on would change the outcome below if it were used: the handlers
    // would count calls, blanks would be dropped, and the DTD would add the attribute secret.
    xmlSetGenericErrorFunc(&hostCalls, CountMessage);
    xmlSetStructuredErrorFunc(&hostCalls, CountError);
    xmlSubstituteEntitiesDefault(1);
    xmlKeepBlanksDefault(0);
    xmlLoadExtDtdDefaultValue = XML_DETECT_IDS | XML_COMPLETE_ATTRS;
    xmlDoValidityCheckingDefaultValue = 1;
    // Leaves an error of the host's own behind, to be compared at the end. Its message is copied
    // because later errors may overwrite the structure, and the counter restarts because this
    // parse used the handlers.
    ASSERT_EQ(xmlReadMemory("<host", 5, nullptr, nullptr, 0), nullptr);
    const std::string hostError = xmlGetLastError()->message;
    hostCalls = 0;

    IXPathNode* root = Root("<!DOCTYPE a SYSTEM '" + dtd.string() + "'><a> <b/> </a>");
    EXPECT_EQ(ToUTF8(root->Dump()), "<a> <b/> </a>");
    EXPECT_FALSE(root->GetAttribute("secret"_kz)->IsValid());
    // An unknown function and a mismatched tag provoke one error in a query and one in a parse;
    // neither may reach the host's handlers.
    root->Evaluate("noSuchFunction()"_kz);
    Root("<a></b>");

    EXPECT_EQ(hostCalls, 0);
    EXPECT_EQ(xmlGenericError, CountMessage);
    EXPECT_EQ(xmlStructuredError, CountError);
    EXPECT_EQ(xmlStructuredErrorContext, &hostCalls);
    EXPECT_EQ(xmlGetLastError()->message, hostError);
    EXPECT_EQ(xmlKeepBlanksDefaultValue, 0);
    // The handlers hold the address of a local variable, so they must be removed before the
    // function returns.
    xmlSetGenericErrorFunc(nullptr, nullptr);
    xmlSetStructuredErrorFunc(nullptr, nullptr);
}

} // namespace
} // namespace vora::xml
