/*
 * Edits a genuine signature file in various ways and expects verification to answer 50 for every
 * forgery. The fixture signs the folder, keeps the signature text and its references, and only
 * then adds a file that the signed manifest does not list. Tests derive their variants from that
 * saved text and pass them to StatusOf, which overwrites the signature file and verifies the
 * folder.
 */
#include "PackageTest.h"

namespace test {
namespace {

// Someone without the publisher's key has changed a file, and wants the package to pass as the publisher's.
class ForgeryTest : public PackageTest {
protected:
    // The order matters: the genuine text must be read before extra.js exists, so that only the
    // forged references cover it.
    ForgeryTest()
    {
        SignFolder(m_folder, m_signer);
        m_genuine = SignatureText();
        m_references = Between(m_genuine, "<Manifest Id=\"PackageContents\">", "</Manifest>");
        WriteFile(m_folder / "extra.js", "forged");
        m_forgedReferences = m_references + ReferenceTo("extra.js", "forged");
    }

    int StatusOf(const std::string& text)
    {
        SetSignatureText(text);
        return Status();
    }

    std::string m_genuine;
    std::string m_references;
    std::string m_forgedReferences;
};

TEST_F(ForgeryTest, OnlyTheSignedManifestCounts)
{
    const std::string edited = Replaced(m_genuine, m_references, m_forgedReferences);
    const std::string second = "<Object><Manifest>" + m_forgedReferences + "</Manifest></Object>";
    const std::string original = "<Object><Manifest Id=\"PackageContents\">" + m_references + "</Manifest></Object>";
    const std::string digest = Between(m_genuine, "<DigestValue>", "</DigestValue>");
    // In turn: the manifest edited in place, a forged one before the signed one, the genuine one
    // appended with the same Id behind the edited one, and a forged one outside the signature. The
    // last keeps the edited manifest and splits a digest with a comment.
    const std::string forgeries[] = {
        edited,
        Replaced(m_genuine, "<Object>", second + "<Object>"),
        Replaced(edited, "</Signature>", original + "</Signature>"),
        Replaced(m_genuine, "<signatures>",
                 "<signatures><Manifest xmlns='http://www.w3.org/2000/09/xmldsig#'>" + m_forgedReferences +
                     "</Manifest>"),
        // Comments are not signed, so they can cut a digest short.
        Replaced(edited, digest, digest.substr(0, 4) + "<!---->" + digest.substr(4)),
    };
    for (const std::string& forgery : forgeries)
        EXPECT_EQ(StatusOf(forgery), 50) << forgery;
}

TEST_F(ForgeryTest, AReferenceCannotBeTurnedIntoText)
{
    // Both files go, so the folder matches the references that are still elements. Only the
    // signature can then show that one reference has become text.
    fs::remove(m_folder / "extra.js");
    fs::remove(m_folder / "index.html");
    const std::string reference = ReferenceTo("index.html", "genuine");
    // The CDATA section holds the reference in its canonical spelling, with DigestMethod written
    // as a start and an end tag, so the characters would agree if markup and text were confused.
    const std::string canonical = Replaced(reference, "/>", "></DigestMethod>");
    EXPECT_EQ(StatusOf(Replaced(m_genuine, reference, "<![CDATA[" + canonical + "]]>")), 50);
}

TEST_F(ForgeryTest, AnAmbiguousFileIsRefusedEvenWhenTheFilesMatch)
{
    fs::remove(m_folder / "extra.js");
    // The control case: an extra Object with an Id of its own still verifies, so the 50s below
    // come from a second manifest or a repeated Id and not from just any addition.
    ASSERT_EQ(StatusOf(Replaced(m_genuine, "</Signature>", "<Object Id='other'/></Signature>")), 0);
    for (const std::string addition : {"<Object><Manifest/></Object>", "<Object Id='PackageContents'/>",
                                       "<Object><a ID='PackageContents'/></Object>", "<Object Id='PackageSignature'/>"})
        EXPECT_EQ(StatusOf(Replaced(m_genuine, "</Signature>", addition + "</Signature>")), 50) << addition;
}

TEST_F(ForgeryTest, ASignatureOverSomethingElseDoesNotVouchForAManifest)
{
    // The reference in SignedInfo loses its manifest type and points to an empty Object instead.
    // Once signed anew the signature covers only that Object, and the manifest next to it can be
    // edited without touching anything signed.
    std::string other = Replaced(m_genuine, R"( Type="http://www.w3.org/2000/09/xmldsig#Manifest")", "");
    other =
        Replaced(Replaced(other, "#PackageContents", "#Letter"), "</Signature>", "<Object Id='Letter'/></Signature>");
    SetResignedText(other);
    EXPECT_EQ(StatusOf(Replaced(SignatureText(), m_references, m_forgedReferences)), 50);
}

TEST_F(ForgeryTest, NoOtherKeyStandsInForTheSigner)
{
    const Identity forger("Forger");
    SignFolder(m_folder, forger);
    const std::string text = SignatureText();
    const std::string keyInfo = Between(text, "<KeyInfo>", "</KeyInfo>");
    // The tool prints Modulus= and hex digits; these are cut out, turned into bytes and encoded as
    // Base64, the form the Modulus element takes.
    const std::string modulus = Shell(
        R"(openssl rsa -in "$1" -noout -modulus | cut -d= -f2 | basenc -d --base16 | base64)", {forger.KeyFile()});
    const std::string publisher = CertificateElements({m_signer.DerFile()});
    const std::string own = CertificateElements({forger.DerFile()});
    // The signature value remains the forger's in each case, while the publisher's certificate is
    // shown beside the forger's bare key, in one list with the forger's certificate, or in a
    // separate X509Data.
    const std::string forgeries[] = {
        "<KeyValue><RSAKeyValue><Modulus>" + modulus + "</Modulus><Exponent>AQAB</Exponent></RSAKeyValue></KeyValue>" +
            "<X509Data>" + publisher + "</X509Data>",
        "<X509Data>" + publisher + own + "</X509Data>",
        "<X509Data>" + publisher + "</X509Data><X509Data>" + own + "</X509Data>",
    };
    for (const std::string& forgery : forgeries)
        EXPECT_EQ(StatusOf(Replaced(text, keyInfo, forgery)), 50) << forgery;
}

TEST_F(ForgeryTest, NothingIsFollowedBeforeItIsVerified)
{
    // Inside the manifest, this reference points back to the manifest that contains it, so
    // following it would never end.
    const std::string endless =
        R"(<Reference Type="http://www.w3.org/2000/09/xmldsig#Manifest" URI="#PackageContents">)";
    // Asks for a file of the package to be canonicalized, which means parsing it as XML. Being
    // added to SignedInfo it breaks the signature, so the refusal has to come from there.
    const std::string canonicalized =
        R"(<Reference URI="index.html"><Transforms><Transform Algorithm="http://www.w3.org/TR/2001/REC-xml-c14n-20010315"/></Transforms>)";
    const std::string forgeries[] = {
        Replaced(m_genuine, R"(<Reference URI="index.html">)", endless),
        Replaced(m_genuine, "</SignedInfo>",
                 Replaced(ReferenceTo("x", ""), R"(<Reference URI="x">)", canonicalized) + "</SignedInfo>"),
    };
    for (const std::string& forgery : forgeries)
        EXPECT_EQ(StatusOf(forgery), 50) << forgery;
}

} // namespace
} // namespace test
