#pragma once

#include "Certificates.h"
#include "QVKSignLib.h"

#include <ctime>

namespace QVKSignLibInternal {

// Gives the record three empty texts, without looking at what it held.
void PresetTexts(QCertificateInfo& info);
void ReleaseTexts(const QCertificateInfo& info);

// Fills a preset record, but for its timestampResult, from the chain of a signature that has verified. `stampedTime` is
// 0 without a valid time stamp. False when a revocation list was needed and could not be had.
[[nodiscard]] bool getCertificateInformation(const Certificates& chain, QCertificateInfo& info, time_t stampedTime,
                                             bool skipRevocation);

} // namespace QVKSignLibInternal
