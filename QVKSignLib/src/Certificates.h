#pragma once

#include "Crypto.h"
#include "Xml.h"

#include <functional>
#include <optional>
#include <span>

namespace QVKSignLibInternal {

// In a chain the signer comes first, and each certificate is followed by its issuer's.
using Certificates = std::vector<Owned<X509>>;

inline constexpr size_t kMaxChainLength = 128;

// Throws when one of the DER files cannot be read.
Certificates loadUserDERCertificates(std::span<const char* const> paths);

// The chain in a Signature element: its first X509Data with a certificate. One that does not decode stays null.
Certificates getX509Certificates(const DOMElement& signature);

// Nothing when the system's roots cannot be read. Decoding them is slow, so `wanted` may choose by their DER bytes.
std::optional<Certificates> getSystemRootCertificates(const std::function<bool(std::string_view)>& wanted = {});

// Whether each certificate is signed by the next and the last is self-issued. With anchors, one of them must also be
// the signer or vouch for it through certificate authorities alone. Validity periods play no part.
bool validateCertificateChain(const Certificates& chain, const Certificates& anchors = {});

// The osTrustResult of a certificate-information record.
int32_t checkIfOSTrusted(const Certificates& chain);

std::string OneLineName(const X509_NAME* name);

} // namespace QVKSignLibInternal
