#pragma once

#include "Files.h"
#include "QVKSignLib.h"

#include <span>

namespace QVKSignLibInternal {

struct VerificationRequest {
    fs::path package;
    std::span<const char* const> userCertPaths;
    // Null, or a record whose texts are preset.
    QCertificateInfo* info;
    bool skipRevocation;
};

void VerifyPackage(const VerificationRequest& request);

} // namespace QVKSignLibInternal
