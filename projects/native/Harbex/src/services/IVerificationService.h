#pragma once

#include "HarbexErrors.h"
#include "core/IService.h"

namespace vora::services::harbex {

// Checks the signature of an extension, every time it is asked. Main thread only.
class IVerificationService : public core::IService {
public:
    static inline IKZString* const ID = "vora.services.harbex.IVerificationService"_kz;

    // Autoreleased.
    static IVerificationService* Service();

    // Marks the record of `targetId` as signed, and as maker-signed when the system trusts the signer and it has the
    // name of the maker. `callerId` counts only with `fromStageManager`. Never throws: the answer is success,
    // invalidSignature or internalError. `signingStatus` may be null; otherwise it receives the signing library's own
    // status, which says why a signature is refused and is 0 when the library was not asked or found it sound.
    virtual HarbexErrorCode Verify(IKZString* packagePath, IKZString* callerId, IKZString* targetId,
                                   IKZBool* fromStageManager, int* signingStatus) = 0;
};

// The name of a status of the signing library, as its header gives it, or "QVKSIGN_STATUS_unknown".
const char* SigningStatusName(int status);

} // namespace vora::services::harbex
