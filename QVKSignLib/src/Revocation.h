#pragma once

#include "Certificates.h"
#include "Http.h"

#include <ctime>
#include <map>

namespace QVKSignLibInternal {

// The numbers are those of QCertificateInfo.
enum class Revocation { Unknown = -1, NotRevoked = 0, Revoked = 1 };

// From a serial number in lower-case hexadecimal to the time of its revocation.
using RevocationMap = std::map<std::string, time_t>;

// Asks the system's cache and every list that the chain names. What was stamped before its certificate was revoked
// stays good; `stampedTime` is 0 without a valid time stamp.
Revocation checkIfRevoked(const Certificates& chain, time_t stampedTime);

// The same with a given cache. `limit` is for all downloads together.
Revocation checkCertificateChainRevocation(const Certificates& chain, RevocationMap revoked, time_t stampedTime,
                                           TimeLimit limit);

// Reads the output of the system's listing tool.
RevocationMap getCertificateRevocationLists(std::string_view listing);

} // namespace QVKSignLibInternal
