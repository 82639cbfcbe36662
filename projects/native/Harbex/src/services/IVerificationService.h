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
    // invalidSignature or internalError.
    virtual HarbexErrorCode Verify(IKZString* packagePath, IKZString* callerId, IKZString* targetId,
                                   IKZBool* fromStageManager) = 0;
};

} // namespace vora::services::harbex
