/*
 * Checks a signature of the older form in three links: the signer's RSA key vouches for
 * SignedInfo, SignedInfo carries the digest of the manifest, and the manifest carries the digests
 * of the files on disk. validateXNF follows them in that order and stops at the first that fails.
 * SignedInfo and the manifest go through the same NormalForm, because signature and digest are
 * taken over that text and one differing character breaks both.
 */
#include "LegacySignature.h"

#include "Failure.h"
#include "Manifest.h"
#include "Text.h"

namespace QVKSignLibInternal {

namespace {

std::string NormalForm(const DOMElement& element)
{
    return expandCollapsedElements(removeSpacesBetweenElements(unite_lines(transcodeDocument(element))));
}

std::string manifestSHA256(const DOMElement& manifest)
{
    return Hash(EVP_sha256()).Add(NormalForm(manifest)).Finish();
}

std::string extractManifestValue(DOMElement& signedInfo)
{
    return TextOnOneLine(findDSIGNode(signedInfo, u"DigestValue"));
}

// Null unless the signer has an RSA key.
EVP_PKEY* extractRSA(const Certificates& chain)
{
    // The key is borrowed from the first certificate, so it must not be freed and lives no longer
    // than the chain.
    EVP_PKEY* key = chain.empty() ? nullptr : X509_get0_pubkey(chain.front().get());
    return key && EVP_PKEY_is_a(key, "RSA") ? key : nullptr;
}

bool IsSha1Signature(std::string_view signature, std::string_view text, EVP_PKEY* key)
{
    const Owned<EVP_MD_CTX> context(EVP_MD_CTX_new());
    // OpenSSL answers 1 for success and zero or less for a mismatch or an error, hence the
    // comparisons with 1.
    return key && context && EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha1(), nullptr, key) == 1 &&
           EVP_DigestVerify(context.get(), Bytes(signature), signature.size(), Bytes(text), text.size()) == 1;
}

} // namespace

bool validateXNF(const SignatureFile& file, const fs::path& root)
{
    DOMElement* signedInfo = FirstChild(&file.Signature(), u"SignedInfo");
    const std::string signature = base64_decodestring(file.extractSignatureValue());
    if (!signedInfo || !IsSha1Signature(signature, NormalForm(*signedInfo), extractRSA(file.Chain())))
        return Refuse("\nSignedInfo mismatch\n");
    if (base64_decodestring(extractManifestValue(*signedInfo)) != manifestSHA256(file.Manifest()))
        return Refuse("\nManifest Digest mismatch\n");
    return checkManifestHashes(file.Manifest(), root) || Refuse("\nHash manifest checking failed");
}

std::string removeSpacesBetweenElements(std::string_view text)
{
    std::string result;
    // Of "<a> x <b>" this keeps "<a>" and goes on at "<b>". When no "<" follows, the remaining
    // text stays as it is.
    for (size_t end; (end = text.find("> ")) != text.npos;) {
        const size_t next = text.find('<', end);
        if (next == text.npos)
            break;
        result += text.substr(0, end + 1);
        text.remove_prefix(next);
    }
    return result.append(text);
}

std::string expandCollapsedElements(std::string_view text)
{
    std::string result;
    while (const auto rest = After(text, "/>")) {
        const std::string_view head = Before(text, "/>");
        result += head;
        // The element name runs from the last "<" to the first blank, so "<a b="1"/>" becomes "<a
        // b="1"></a>".
        if (const size_t tag = head.rfind('<'); tag != head.npos)
            result.append("></").append(Before(head.substr(tag + 1), " ")).append(">");
        else
            result += "/>";
        text = *rest;
    }
    return result.append(text);
}

} // namespace QVKSignLibInternal
