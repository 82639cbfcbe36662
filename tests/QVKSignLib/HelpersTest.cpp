/*
 * Checks the small helpers beneath signing and verification one by one: shell calls, URI decoding
 * and resolving, the text rules for older signatures, path folding and document printing.
 */
#include "DomPrinter.h"
#include "LegacySignature.h"
#include "PackageTest.h"
#include "Shell.h"
#include "URIResolver.h"

#include <iostream>

namespace QVKSignLibInternal {
namespace {

TEST(Shell, TheStatusIsTheLastMarkerAndNoneIsAFailure)
{
    // The command prints a marker of its own before it exits with 12, so the first marker would
    // give a false 0. A shell that kills itself prints none, which counts as failure.
    EXPECT_EQ(extractReturnCode(getOutputFromSystemCall("echo -qvkreturncode:0; exit 12")), 12);
    EXPECT_FALSE(Succeeds("kill -9 $$"));
    const std::string awkward = "a 'b' \"c\" $d `e` \\ \n*";
    // The text returns through standard error, so both streams are collected; cat adds nothing,
    // which shows that the command's input is empty.
    EXPECT_EQ(OutputOnSuccess("cat; printf %s " + QuoteForShell(awkward) + " >&2"), awkward);
}

TEST(URIResolver, DecodesOnceAndLeavesStraySignsAlone)
{
    // %25 becomes a percent sign that is not decoded again, so %2541 gives %41 and not A. The plus
    // sign and incomplete sequences stay.
    EXPECT_EQ(URIResolver::UriDecode("%2f%2F+%2541%g1%-1%4"), "//+%41%g1%-1%4");
    EXPECT_EQ(URIResolver::UriEncode("a1 /.\xc3"), "a1%20%2F%2E%C3");
}

TEST(URIResolver, ACloneOpensFilesOfThePackageOnly)
{
    const test::TempFolder folder;
    test::WriteFile(folder / "package/a b", "text");
    test::WriteFile(folder / "secret", "");
    const XmlLibraries xml;
    // The resolver that is cloned is a temporary and gone after this statement, so the clone must
    // not depend on it.
    const std::unique_ptr<XSECURIResolver> resolver(URIResolver((folder / "package").string()).clone());

    const std::unique_ptr<xercesc::BinInputStream> stream(resolver->resolveURI(u"a%20b"));
    XMLByte bytes[8];
    ASSERT_TRUE(stream);
    EXPECT_EQ(View(bytes, stream->readBytes(bytes, sizeof bytes)), "text");
    EXPECT_EQ(resolver->resolveURI(u"../secret"), nullptr);
}

TEST(LegacyText, FollowsItsOwnRules)
{
    // The word gone is dropped although it is not blank, while the tab that is the whole content
    // of c stays.
    EXPECT_EQ(removeSpacesBetweenElements("<a> gone <b>kept <c>\t</c>  </a> end"), "<a><b>kept <c>\t</c></a> end");
    EXPECT_EQ(expandCollapsedElements("<a><b/><c d='e' />/></a>"), "<a><b></b><c d='e' ></c>/></a>");
}

TEST(Paths, FoldingStopsAtALink)
{
    const test::TempFolder folder;
    test::fs::create_symlink("/", folder / "link");
    const fs::path base = folder.Path().string();
    EXPECT_EQ(resolvePath(base / "a/./b/../c"), base / "a/c");
    // The link leads to the root folder, so link/.. is not the folder that holds the link. Folding
    // the text would name a different file.
    EXPECT_EQ(resolvePath(base / "link/../../c"), base / "link/../../c");
}

TEST(DomPrinter, PrintsADocument)
{
    const std::string text = R"(<a b="&quot;"><!--c--><?d e?><f/>é &amp; <![CDATA[<]]></a>)";
    const XmlLibraries xml;
    const Document document = ParseXml(text);
    const PrinterScope printer;
    testing::internal::CaptureStdout();
    std::cout << document.get();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), text + "\n");
}

} // namespace
} // namespace QVKSignLibInternal
