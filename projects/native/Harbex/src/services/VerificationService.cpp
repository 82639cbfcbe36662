#include "services/IVerificationService.h"

#include "QVKSignLib.h"
#include "commands/CmdSetIsSigned.h"

namespace vora::services::harbex {
namespace {

constexpr std::string_view kMakerPublisherName = HARBEX_MAKER_PUBLISHER;
constexpr int kSkipRevocation = 1;

struct Signer : QCertificateInfo {
    Signer() : QCertificateInfo{} {}
    ~Signer() { QVKSign_releaseCertificateData(this); }
    Signer(const Signer&) = delete;
    Signer& operator=(const Signer&) = delete;

    // Anyone can put the name into a certificate, so it counts only when the system vouches for the chain.
    bool IsMaker() const { return osTrustResult == 1 && commonName && commonName == kMakerPublisherName; }
};

class VerificationService final : public IVerificationService {
public:
    void Activate(IServiceContext* context) override { m_context = context; }
    void Deactivate(IServiceContext*) override { m_context.Reset(); }

    HarbexErrorCode Verify(IKZString* packagePath, IKZString* callerId, IKZString* targetId, IKZBool* fromStageManager,
                           int* signingStatus) override
    {
        int unused = QVKSIGN_OK;
        int& status = signingStatus ? *signingStatus : unused;
        status = QVKSIGN_OK;
        try {
            Signer signer;
            status =
                QVKSign_verify(KZNullPtr::CheckNotNull(packagePath)->CString(), nullptr, 0, &signer, kSkipRevocation);
            if (status != QVKSIGN_OK)
                return HarbexErrorCode_invalidSignature;
            IKZBool* isMaker = IKZBool::Create(signer.IsMaker());
            commands::CmdSetIsSigned::Command(m_context, callerId, targetId, IKZBool::True(), isMaker, fromStageManager)
                ->Execute();
            return HarbexErrorCode_success;
        } catch (...) {
            return HarbexErrorCode_internalError;
        }
    }

private:
    KZRef<IServiceContext> m_context;
};

} // namespace

const char* SigningStatusName(int status)
{
#define NAMED(name)                                                                                                    \
    case name:                                                                                                         \
        return #name
    switch (status) {
        NAMED(QVKSIGN_OK);
        NAMED(QVKSIGN_ERROR_INIT);
        NAMED(QVKSIGN_ERROR_INVALID_PATH);
        NAMED(QVKSIGN_ERROR_FILE_CREATE);
        NAMED(QVKSIGN_ERROR_FILE_READ);
        NAMED(QVKSIGN_ERROR_TEMP_DIR);
        NAMED(QVKSIGN_ERROR_SYMLINK_OUTSIDE);
        NAMED(QVKSIGN_ERROR_SYMLINK_ABSOLUTE);
        NAMED(QVKSIGN_ERROR_UNZIP);
        NAMED(QVKSIGN_ERROR_ZIP);
        NAMED(QVKSIGN_ERROR_CERT_NOT_VALID_NOW);
        NAMED(QVKSIGN_ERROR_P12_OPEN);
        NAMED(QVKSIGN_ERROR_CERT_READ);
        NAMED(QVKSIGN_ERROR_P12_PARSE);
        NAMED(QVKSIGN_ERROR_NOT_RSA_KEY);
        NAMED(QVKSIGN_ERROR_CHAIN_INVALID);
        NAMED(QVKSIGN_ERROR_NO_SIGNATURE_FILE);
        NAMED(QVKSIGN_ERROR_PARSE);
        NAMED(QVKSIGN_ERROR_BAD_STRUCTURE);
        NAMED(QVKSIGN_ERROR_NO_SIGNATURE_ELEMENT);
        NAMED(QVKSIGN_ERROR_TIMESTAMP_INVALID);
        NAMED(QVKSIGN_ERROR_TIMESTAMP_SERVER);
        NAMED(QVKSIGN_ERROR_SIGNING);
        NAMED(QVKSIGN_ERROR_VERIFYING);
        NAMED(QVKSIGN_ERROR_CRYPTO);
        NAMED(QVKSIGN_ERROR_NETWORK);
        NAMED(QVKSIGN_ERROR_SIGNATURE_INVALID);
        NAMED(QVKSIGN_ERROR_CHAIN_NOT_TRUSTED);
        NAMED(QVKSIGN_ERROR_CRL_UNAVAILABLE);
        NAMED(QVKSIGN_ERROR_KEYGEN);
        NAMED(QVKSIGN_ERROR_CERT_REQUEST);
        NAMED(QVKSIGN_ERROR_SERIAL);
        NAMED(QVKSIGN_ERROR_CERT_FIELDS);
        NAMED(QVKSIGN_ERROR_CERT_SIGN);
        NAMED(QVKSIGN_ERROR_PKCS12_CREATE);
    }
#undef NAMED
    return "QVKSIGN_STATUS_unknown";
}

IVerificationService* IVerificationService::Service()
{
    return MakeAutoReleased<VerificationService>();
}

} // namespace vora::services::harbex
