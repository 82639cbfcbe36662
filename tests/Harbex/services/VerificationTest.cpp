#include "services/IVerificationService.h"

#include "support/SignedPackage.h"
#include "support/TestHost.h"

#include <gtest/gtest.h>

namespace vora::services::harbex {
namespace {

using namespace test;

class VerificationTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(m_host.SetUp(), 0);
        m_record = &m_host.AddRecord("id");
    }

    HarbexErrorCode Verify(const fs::path& folder, IKZString* target = "id"_kz, bool fromStageManager = false)
    {
        m_record->isSigned = m_record->isMakerExtension = false;
        return m_host.Get<IVerificationService>()->Verify(IKZString::Create(folder.string()), "caller"_kz, target,
                                                          IKZBool::Create(fromStageManager), &m_signingStatus);
    }

    std::string SigningStatus() const { return SigningStatusName(m_signingStatus); }

    TestHost m_host;
    int m_signingStatus = -1;
    Service* m_record = nullptr;
};

TEST_F(VerificationTest, OnlyATrustedChainWithThePublishersNameIsTheMakers)
{
    const Identity trusted = Identity::Authority("Trusted"), unknown = Identity::Authority("Unknown");
    const ScopedVariable roots("SSL_CERT_FILE", trusted.PemFile());
    const std::string maker = HARBEX_MAKER_PUBLISHER;
    const std::tuple<std::string, const Identity*, bool> cases[] = {
        {maker, &trusted, true}, {maker + " Fans", &trusted, false}, {maker, &unknown, false}, {maker, nullptr, false}};

    for (const auto& [name, issuer, isMaker] : cases) {
        const TempFolder folder;
        WriteFile(folder / "index.html", "page");
        SignFolder(folder.Path(), Identity(name, {.issuer = issuer}));
        EXPECT_EQ(Verify(folder.Path()), HarbexErrorCode_success);
        EXPECT_TRUE(m_record->isSigned);
        EXPECT_EQ(m_record->isMakerExtension, isMaker) << name;
    }
}

TEST_F(VerificationTest, AFailureSetsNoFlagAndNoEarlierSuccessCounts)
{
    const TempFolder folder;
    WriteFile(folder / "index.html", "page");
    EXPECT_EQ(Verify(folder.Path()), HarbexErrorCode_invalidSignature);
    EXPECT_EQ(SigningStatus(), "QVKSIGN_ERROR_NO_SIGNATURE_FILE");

    SignFolder(folder.Path());
    EXPECT_EQ(Verify(folder.Path()), HarbexErrorCode_success);
    EXPECT_EQ(Verify(folder.Path(), "unknown"_kz), HarbexErrorCode_internalError);
    EXPECT_EQ(Verify(folder.Path(), "id"_kz, true), HarbexErrorCode_internalError);
    EXPECT_EQ(SigningStatus(), "QVKSIGN_OK");
    EXPECT_FALSE(m_record->isSigned);

    WriteFile(folder / "index.html", "tampered");
    EXPECT_EQ(Verify(folder.Path()), HarbexErrorCode_invalidSignature);
    EXPECT_EQ(SigningStatus(), "QVKSIGN_ERROR_SIGNATURE_INVALID");
    EXPECT_FALSE(m_record->isSigned);
}

} // namespace
} // namespace vora::services::harbex
