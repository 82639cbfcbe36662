/*
 * Builds signatures in an older form by hand and checks how they verify, with and without a bare
 * timestamp token. SignInOlderForm digests and signs canonical text, then writes a differently
 * laid out version to the file, so verification has to restore the canonical form. It also sets
 * m_value, from which StampedData makes the text for a token; Attach then adds the token to the
 * file, so it has to come after signing.
 */
#include "PackageTest.h"
#include "Text.h"
#include "TimestampAuthority.h"

namespace test {
namespace {

using QVKSignLibInternal::ReplaceAll;

const std::string kNamespace = R"( xmlns="http://www.w3.org/2000/09/xmldsig#")";

// The elements are written in their normal form, signed with the openssl tool, and only then laid out for the file.
class LegacyTest : public PackageTest {
protected:
    // Key and certificate are separate so that a test can show a certificate that does not belong
    // to the signing key.
    void SignInOlderForm(const Identity& key, const Identity& certificate)
    {
        // Digested on its own, the element must carry the namespace itself and have no collapsed
        // tags, hence the written-out DigestMethod.
        const std::string manifest =
            "<Manifest" + kNamespace + R"( Id="PackageContents">)" +
            ReplaceAll(ReferenceTo("index.html", "genuine") + ReferenceTo("js/main.js", "main"), "/>",
                       "></DigestMethod>") +
            "</Manifest>";
        const std::string signedInfo =
            "<SignedInfo" + kNamespace + ">" +
            R"(<CanonicalizationMethod Algorithm="http://www.w3.org/TR/2001/REC-xml-c14n-20010315"></CanonicalizationMethod>)" +
            R"(<SignatureMethod Algorithm="http://www.w3.org/TR/xmldsig-core#rsa-sha1"></SignatureMethod>)" +
            Replaced(ReferenceTo("#PackageContents", manifest), "/>", "></DigestMethod>") + "</SignedInfo>";
        // printf adds no line break, which would otherwise be signed too. The leading one in the
        // value is part of the element's text and so of what a token stamps.
        m_value =
            "\n" + Shell(R"(printf %s "$1" | openssl dgst -sha1 -sign "$2" | base64)", {signedInfo, key.KeyFile()});

        // Undoes the canonical form: the namespace is left to the enclosing Signature, and line
        // breaks with blanks go in front of the digest elements.
        const auto layOut = [](const std::string& element) {
            return ReplaceAll(Replaced(element, kNamespace, ""), "><Digest", ">\r\n   <Digest");
        };
        SetSignatureText("<signatures><Signature" + kNamespace + ">" + layOut(signedInfo) + kValueTag + m_value +
                         "</SignatureValue><KeyInfo><X509Data>" + CertificateElements({certificate.DerFile()}) +
                         "</X509Data></KeyInfo><Object>" + layOut(manifest) + "</Object></Signature></signatures>");
    }

    std::string StampedData() const
    {
        return "<SignatureValue" + kNamespace + R"( Id="PackageSignatureValue">)" + m_value + "</SignatureValue>";
    }

    void Attach(const std::string& token)
    {
        SetSignatureText(Replaced(SignatureText(), "</Signature>",
                                  "<Object xmlns:xades='x'><xades:EncapsulatedTimeStamp>" + token +
                                      "</xades:EncapsulatedTimeStamp></Object></Signature>"));
    }

    const std::string kValueTag = R"(<SignatureValue Id="PackageSignatureValue">)";
    std::string m_value;
};

TEST_F(LegacyTest, VerifiesAndNoticesChanges)
{
    SignInOlderForm(m_signer, m_signer);
    const Verdict verdict = Verify(m_folder, {m_signer.DerFile()});
    EXPECT_EQ(verdict.status, 0);
    EXPECT_EQ(verdict.commonName, "Publisher");

    const std::string text = SignatureText();
    SetSignatureText(Replaced(text, "#PackageContents", "#Other"));
    EXPECT_EQ(Status(), 50);

    SetSignatureText(text);
    // First only the file changes and no longer fits its digest. Then the digest is changed to
    // fit, and the manifest no longer fits the one in SignedInfo.
    WriteFile(m_folder / "index.html", "forged");
    EXPECT_EQ(Status(), 50);
    SetSignatureText(Replaced(text, Base64Digest("genuine"), Base64Digest("forged")));
    EXPECT_EQ(Status(), 50);

    SetSignatureText(text);
    fs::remove(m_folder / "index.html");
    EXPECT_EQ(Status(), 50);
}

TEST_F(LegacyTest, ACertificateElsewhereInTheFileDoesNotStandInForTheSigner)
{
    const Identity forger("Forger");
    // The forger's key signs, but the signer's certificate is shown. The certificate that would
    // fit lies outside the signature and must not be picked up.
    SignInOlderForm(forger, m_signer);
    SetSignatureText(
        Replaced(SignatureText(), "<signatures>",
                 "<signatures><Object" + kNamespace + ">" + CertificateElements({forger.DerFile()}) + "</Object>"));
    EXPECT_EQ(Status(), 50);
}

TEST_F(LegacyTest, ABareTokenStampsOnlyItsOwnSignature)
{
    const TimestampAuthority authority;
    TrustInSystem(authority.Root());
    SignInOlderForm(m_signer, m_signer);
    const std::string token = authority.BareToken(StampedData());
    // Saved now because signing with the other identity replaces m_value.
    const std::string stampedValue = kValueTag + m_value + "</SignatureValue>";
    Attach(token);
    EXPECT_EQ(Verify(m_folder).timestamp, 1);

    const Identity other("Other");
    SignInOlderForm(other, other);
    Attach(token);
    // The comment puts the stamped value into the file, so a plain text search would find it. The
    // token must still not count for the new signature, and the result is 4 instead of 1.
    SetSignatureText("<!--" + stampedValue + "-->" + SignatureText());
    EXPECT_EQ(Verify(m_folder).timestamp, 4);
}

} // namespace
} // namespace test
