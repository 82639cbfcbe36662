/*
 * Checks which certificate chains make a signature trusted, using identities made for each test. A
 * test signs the folder, replaces the chain in the signature where it needs a broken one, and asks
 * IsTrustedThrough about an anchor. That helper offers the anchor both as a root of the system and
 * as a certificate of the caller, and expects the same answer from both.
 */
#include "PackageTest.h"

namespace test {
namespace {

class TrustTest : public PackageTest {
protected:
    // Both kinds of trust must agree.
    bool IsTrustedThrough(const Identity& anchor)
    {
        // Written anew at each call, so no anchor of an earlier call remains. The anchor must
        // count even beside an unrelated certificate and a block that does not decode.
        WriteFile(m_systemRoots,
                  ReadFile(m_signer.PemFile()) + "-----BEGIN CERTIFICATE-----\n!\n-----END CERTIFICATE-----\n");
        TrustInSystem(anchor);
        const Verdict verdict = Verify(m_folder, {m_signer.DerFile(), anchor.DerFile()});
        // The status answers for the certificates passed in, the trust field for the roots of the
        // system.
        EXPECT_EQ(verdict.status, verdict.trust == 1 ? 0 : 51);
        return verdict.trust == 1;
    }

    // Another certificate for the name and key of `identity`.
    fs::path Reissue(const Identity& identity, const std::string& name, const std::string& extension)
    {
        // The key stays the same, so what it signed still verifies against the new certificate. A
        // second call overwrites the file of the first.
        Shell(R"(openssl req -x509 -key "$1" -subj "$2" -addext "$3" -outform der -out "$4")",
              {identity.KeyFile(), name, extension, m_scratch / "reissued.der"});
        return m_scratch / "reissued.der";
    }

    const Identity m_root = Identity::Authority("Root");
    // Takes the address of m_root, so it has to be declared after it, as m_leaf after m_middle.
    const Identity m_middle = Identity::Authority("Middle", &m_root);
    const Identity m_leaf{"Leaf", {.issuer = &m_middle}};
};

TEST_F(TrustTest, AnyMemberOfTheChainCanBeTheAnchor)
{
    SignFolder(m_folder, m_leaf);
    EXPECT_TRUE(IsTrustedThrough(m_root));
    EXPECT_TRUE(IsTrustedThrough(m_middle));
    EXPECT_TRUE(IsTrustedThrough(m_leaf));
    // The same name with another key is no anchor, while the next line accepts a new certificate
    // for the same name and key.
    EXPECT_FALSE(IsTrustedThrough(Identity::Authority("Root")));
    EXPECT_EQ(Verify(m_folder, {Reissue(m_root, "/CN=Root", "keyUsage = keyCertSign")}).status, 0);

    fs::remove(m_systemRoots);
    EXPECT_EQ(Verify(m_folder).trust, -1);
}

TEST_F(TrustTest, TheChainMustBeWholeAndSigned)
{
    SignFolder(m_folder, m_leaf);
    // The root is left out, so the chain stops at a certificate that another one issued. The
    // middle then fails even as the anchor, though it served in the whole chain.
    SetChain({m_leaf.DerFile(), m_middle.DerFile()});
    EXPECT_FALSE(IsTrustedThrough(m_middle));

    // Shares only its name with m_root, so the chain below fits by its names and just the
    // signature on the leaf gives it away.
    const Identity impostor = Identity::Authority("Root");
    const Identity forged("Leaf", {.issuer = &impostor});
    SignFolder(m_folder, forged);
    SetChain({forged.DerFile(), m_root.DerFile()});
    EXPECT_FALSE(IsTrustedThrough(m_root));
}

TEST_F(TrustTest, OnlyAuthoritiesCanVouch)
{
    // Three ways to be no authority: saying nothing, denying it, and claiming it with a key usage
    // that leaves out signing certificates.
    for (const char* extensions :
         {"", "basicConstraints = CA:false", "basicConstraints = CA:true\nkeyUsage = cRLSign"}) {
        const Identity customer("Customer", {.issuer = &m_root, .extensions = extensions});
        SignFolder(m_folder, Identity("Maker", {.issuer = &customer}));
        EXPECT_FALSE(IsTrustedThrough(m_root)) << extensions;
        EXPECT_FALSE(IsTrustedThrough(customer)) << extensions;
    }
}

TEST_F(TrustTest, AnAnchorCannotPromoteItselfToAnAuthority)
{
    const Identity customer("Customer");
    const Identity maker("Maker", {.issuer = &customer});
    SignFolder(m_folder, maker);
    // The chain holds a certificate for the anchor's name and key that claims the right to sign
    // others. The anchor itself does not, and that decides.
    SetChain({maker.DerFile(), Reissue(customer, "/CN=Customer", "keyUsage = keyCertSign")});
    EXPECT_FALSE(IsTrustedThrough(customer));
}

TEST_F(TrustTest, NamesAreJoinedAndNeverCutShort)
{
    SignFolder(m_folder, m_signer);
    // Names of one kind are joined by a space in their order, although the two kinds alternate
    // here.
    SetChain({Reissue(m_signer, "/OU=One/CN=Ann/OU=Two/CN=Lee", "keyUsage = digitalSignature")});
    const Verdict verdict = Verify(m_folder);
    EXPECT_EQ(verdict.commonName, "Ann Lee");
    EXPECT_EQ(verdict.unit, "One Two");

    // The length keeps the zero byte inside the name: 5 + 1 + 8 = 14. Without it the string would
    // end at "Maker".
    SignFolder(m_folder, Identity(std::string("Maker\0.example", 14)));
    EXPECT_EQ(Verify(m_folder).commonName, R"(Maker\x00.example)");
}

} // namespace
} // namespace test
