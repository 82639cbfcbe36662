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

    HarbexErrorCode Verify(IKZString* packagePath, IKZString* callerId, IKZString* targetId,
                           IKZBool* fromStageManager) override
    {
        try {
            Signer signer;
            if (QVKSign_verify(KZNullPtr::CheckNotNull(packagePath)->CString(), nullptr, 0, &signer, kSkipRevocation) !=
                QVKSIGN_OK)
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

IVerificationService* IVerificationService::Service()
{
    return MakeAutoReleased<VerificationService>();
}

} // namespace vora::services::harbex
