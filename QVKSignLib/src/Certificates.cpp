/*
 * Loads certificates from DER files, from a signature's XML and from the system's PEM bundle, and
 * decides whether a chain holds together and whom it leads to. validateCertificateChain first has
 * IsIntact check the links and the root, then ReachesAnchor look for one of the given anchors.
 * checkIfOSTrusted runs the same check with the system's roots as anchors. Certificates that do
 * not decode travel as null entries until IsIntact turns the chain down.
 */
#include "Certificates.h"

#include "Failure.h"
#include "Files.h"
#include "Text.h"

#include <algorithm>
#include <openssl/pem.h>

namespace QVKSignLibInternal {

namespace {

// A null path becomes an empty one, which cannot be read, so it ends as a null certificate like a
// damaged file.
Owned<X509> loadDERCertificate(const char* path)
{
    const auto der = ReadWholeFile(argumentPathToCanonical(path));
    if (!der)
        debugError("Error opening DER file");
    return der ? FromDer(d2i_X509, *der) : nullptr;
}

Owned<X509> getX509FromXML(const DOMElement* element)
{
    return FromDer(d2i_X509, base64_decodestring(TextOnOneLine(element)));
}

// The bytes of the next PEM block, whatever its kind.
std::optional<std::string> ReadPemBlock(BIO* file)
{
    char* kind = nullptr;
    char* headers = nullptr;
    unsigned char* bytes = nullptr;
    long length = 0;
    if (!PEM_read_bio(file, &kind, &headers, &bytes, &length))
        return std::nullopt;
    const Owned<char> kindOwner(kind), headersOwner(headers);
    const Owned<unsigned char> bytesOwner(bytes);
    return std::string(View(bytes, length));
}

// Keys are compared with their parameters: the bits of an elliptic key mean something else on another curve.
bool IsSameCertificate(const X509* left, const X509* right)
{
    const X509_NAME* leftName = X509_get_subject_name(left);
    const X509_NAME* rightName = X509_get_subject_name(right);
    // X509_NAME_cmp ignores letter case and extra blanks in common text types. Comparing the
    // one-line texts too makes such differences count.
    return X509_NAME_cmp(leftName, rightName) == 0 && OneLineName(leftName) == OneLineName(rightName) &&
           X509_get0_pubkey(left) && EVP_PKEY_eq(X509_get0_pubkey(left), X509_get0_pubkey(right)) == 1;
}

bool hasCertificate(const Certificates& anchors, const X509* certificate, bool asIssuer)
{
    // The anchor's own copy says whether it may issue: the one in the signature can claim anything.
    return std::ranges::any_of(anchors, [&](const Owned<X509>& anchor) {
        return IsSameCertificate(anchor.get(), certificate) && (!asIssuer || X509_check_ca(anchor.get()) != 0);
    });
}

// Needs a chain that is not empty, as it takes the last entry for the root. Nulls are ruled out
// first because all later steps dereference the entries.
bool IsIntact(const Certificates& chain)
{
    if (chain.size() > kMaxChainLength || std::ranges::any_of(chain, std::logical_not()))
        return false;
    const X509* root = chain.back().get();
    if (OneLineName(X509_get_subject_name(root)) != OneLineName(X509_get_issuer_name(root)))
        return Refuse("Root certificate not found while attempting to validate the certificate chain");

    for (size_t i = chain.size() - 1; i > 0; --i) {
        EVP_PKEY* key = X509_get0_pubkey(chain[i].get());
        if (!key)
            return Refuse("validateCertificateChain: failed to get public key");
        // This checks the signature alone, not names, dates or the right to issue.
        if (X509_verify(chain[i - 1].get(), key) != 1)
            return Refuse("validateCertificateChain: verification of certificate chain failed");
    }
    return true;
}

// Walks from the signer towards the root. With signer, intermediate and root, and the root as
// anchor, i = 0 finds no match, i = 1 finds none but is a declared authority, and i = 2 matches.
// Were the intermediate no authority, the walk would stop at i = 1. The signer itself need not be
// an authority.
bool ReachesAnchor(const Certificates& chain, const Certificates& anchors)
{
    constexpr int kDeclaredAuthority = 1;
    for (size_t i = 0; i < chain.size(); ++i) {
        const bool isIssuer = i > 0;
        // The anchor is looked up before the authority check below, so an old root without the CA
        // extension still counts if the caller or the system supplied it.
        if (hasCertificate(anchors, chain[i].get(), isIssuer))
            return true;
        if (isIssuer && X509_check_ca(chain[i].get()) != kDeclaredAuthority)
            return false;
    }
    return false;
}

} // namespace

Certificates loadUserDERCertificates(std::span<const char* const> paths)
{
    Certificates certificates;
    for (const char* path : paths) {
        certificates.push_back(loadDERCertificate(path));
        Require(certificates.back() != nullptr, QVKSIGN_ERROR_CERT_READ, "Cannot read/parse user certificates");
    }
    return certificates;
}

Certificates getX509Certificates(const DOMElement& signature)
{
    Certificates chain;
    for (const DOMElement* data : Children(FirstChild(&signature, u"KeyInfo"), u"X509Data")) {
        // Past the limit only nulls are added, without decoding. A list of 129 certificates thus
        // ends in a null and is refused by IsIntact.
        for (const DOMElement* element : Children(data, u"X509Certificate"))
            chain.push_back(chain.size() < kMaxChainLength ? getX509FromXML(element) : nullptr);
        if (!chain.empty())
            break;
    }
    return chain;
}

std::optional<Certificates> getSystemRootCertificates(const std::function<bool(std::string_view)>& wanted)
{
    // secure_getenv ignores the variable in a process that runs with raised privileges, so its
    // user cannot swap the roots there.
    const char* chosenFile = secure_getenv(X509_get_default_cert_file_env());
    const auto pem = ReadWholeFile(chosenFile ? chosenFile : X509_get_default_cert_file());
    // The BIO reads from `pem` without copying it, so `pem` has to outlive it.
    const Owned<BIO> file(pem ? BIO_new_mem_buf(pem->data(), pem->size()) : nullptr);
    if (!file) {
        debugError("Could not open system keychain");
        return std::nullopt;
    }

    Certificates roots;
    // A block that is unwanted or does not decode is skipped, and the loop goes on until the text
    // is used up.
    while (BIO_pending(file.get()) > 0) {
        const auto der = ReadPemBlock(file.get());
        if (auto root = der && (!wanted || wanted(*der)) ? FromDer(d2i_X509, *der) : nullptr)
            roots.push_back(std::move(root));
    }
    return roots;
}

bool validateCertificateChain(const Certificates& chain, const Certificates& anchors)
{
    if (chain.empty())
        return anchors.empty();
    return IsIntact(chain) && (anchors.empty() || ReachesAnchor(chain, anchors));
}

int32_t checkIfOSTrusted(const Certificates& chain)
{
    // A cheap first choice: only roots whose bytes contain the public key of a chain member get
    // decoded. validateCertificateChain does the real comparison.
    const auto candidates = getSystemRootCertificates([&](std::string_view root) {
        return std::ranges::any_of(chain, [&](const Owned<X509>& member) {
            return member && Contains(root, View(X509_get0_pubkey_bitstr(member.get())));
        });
    });
    if (!candidates)
        return -1;
    // No candidates must mean 0. Passed on, an empty list would count as "no anchors asked for",
    // and any intact chain would give 1.
    return !candidates->empty() && validateCertificateChain(chain, *candidates);
}

std::string OneLineName(const X509_NAME* name)
{
    char text[4096] = "";
    X509_NAME_oneline(name, text, sizeof text);
    return text;
}

} // namespace QVKSignLibInternal
