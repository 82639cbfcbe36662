/*
 * Verifies a package, given as a folder or as an archive that is first unpacked into a temporary
 * folder. Trust runs along a chain: the signer's key covers the references of the signature, the
 * first of these covers the manifest, and the manifest covers the files. Once that holds, the time
 * stamp and the certificate details are reported if asked for, and the chain is checked against
 * the user's certificates. Failures leave through Require with an error code, so the order of the
 * checks decides which error a caller sees.
 */
#include "Verify.h"

#include "Archive.h"
#include "CertificateInfo.h"
#include "Failure.h"
#include "LegacySignature.h"
#include "Manifest.h"
#include "PackageFormat.h"
#include "SignatureFile.h"
#include "Timestamp.h"
#include "URIResolver.h"

#include <unistd.h>
#include <xsec/dsig/DSIGReference.hpp>
#include <xsec/enc/OpenSSL/OpenSSLCryptoX509.hpp>

namespace QVKSignLibInternal {

namespace {

// The private copy cannot change between the check of its names and their extraction.
void Extract(const fs::path& package, const fs::path& destination)
{
    // The copy goes away with this folder on return; the unpacked files lie in the caller's
    // destination and remain.
    const TempDirectory folder;
    const fs::path copy = folder / "toVerify.qvk";
    Require(CopyToNewFile(package, copy) && unzip(copy, destination), QVKSIGN_ERROR_UNZIP, "Failed to unzip qvk.");
}

std::string ReadSignatureFile(const fs::path& root)
{
    const fs::path path = root / kSignatureFile;
    // A missing file has its own error above. One that exists but is not a regular file inside the
    // root ends as a parse error.
    Require(Exists(path), QVKSIGN_ERROR_NO_SIGNATURE_FILE, "Cannot find " + path.string());
    const auto real = RegularFileInside(path, root);
    return RequireValue(real ? ReadWholeFile(*real) : std::nullopt, QVKSIGN_ERROR_PARSE, "Errors during parse");
}

// Ids are unique, so a plain fragment names one element.
bool CoversManifest(const DSIGSignature& signature, const DOMElement& manifest)
{
    const std::string id = ToUtf8(manifest.getAttribute(u"Id"));
    // The first reference has to be the one to the manifest: with the Id "A", its URI must be
    // "#A". Without this link, a valid signature would say nothing about the manifest that is
    // checked next.
    return !id.empty() && ToUtf8(signature.getReferenceList()->item(0)->getURI()) == "#" + id;
}

// Throws for a reference that names no readable file of the package. Digests are left to checkManifestHashes where it
// looks at them, so that no file is read twice.
bool AreFileReferencesSound(const DOMElement& manifest, const fs::path& root)
{
    const URIResolver resolver(root);
    bool sound = true;
    for (const DOMElement* reference : Children(&manifest, u"Reference")) {
        // A missing attribute is passed on as null, which Locate refuses, while an empty URI is
        // resolved like other text.
        const XMLCh* uri = reference->hasAttribute(u"URI") ? reference->getAttribute(u"URI") : nullptr;
        const fs::path file = RequireValue(resolver.Locate(uri), QVKSIGN_ERROR_VERIFYING, "A signed file is missing");
        Require(access(file.c_str(), R_OK) == 0, QVKSIGN_ERROR_VERIFYING, "A signed file cannot be opened");

        const DOMElement* method = FirstChild(reference, u"DigestMethod");
        // A wrong method or digest does not end the loop, so a later reference to a missing file
        // still throws its own error.
        sound &= method && method->getAttribute(u"Algorithm") == std::u16string_view(kSha256Method);
        if (IsSystemFileEntry(URIResolver::UriDecode(ToUtf8(uri))))
            sound &= encodeFile(file) == TextOnOneLine(FirstChild(reference, u"DigestValue"));
    }
    return sound;
}

// Only the key of the certificate that is reported as the signer's counts, whatever other keys the file offers.
bool IsSignedBy(DSIGSignature& signature, const Certificates& chain)
{
    if (chain.empty() || !X509_get0_pubkey(chain.front().get()))
        return false;
    // The signature takes ownership of the key, so it is not freed here.
    XSECCryptoKey* key = OpenSSLCryptoX509(chain.front().get()).clonePublicKey();
    signature.setSigningKey(key);
    // This call checks the signature value over SignedInfo and leaves the digests of the
    // references alone, so the loop below has to compare them.
    if (!key || !signature.verifySignatureOnly())
        return false;

    const DSIGReferenceList& references = *signature.getReferenceList();
    for (size_t i = 0; i < references.getSize(); ++i) {
        if (!references.item(i)->checkHash())
            return false;
    }
    return true;
}

bool IsIntact(SignatureFile& file, const fs::path& root, bool legacy)
{
    // Loading comes first for both forms, before the manifest or the chain is used.
    DSIGSignature& signature = file.Load(root);
    if (legacy)
        return validateXNF(file, root);
    const DOMElement& manifest = file.Manifest();
    // Each check relies on those before it, and the first that fails stops the rest. The digests
    // of the manifest prove something only because the signature was found to cover that manifest.
    return CoversManifest(signature, manifest) && AreFileReferencesSound(manifest, root) &&
           IsSignedBy(signature, file.Chain()) && checkManifestHashes(manifest, root);
}

void VerifyFolder(const fs::path& root, const Certificates& userCertificates, const VerificationRequest& request)
{
    SignatureFile file(ReadSignatureFile(root));
    const std::string document = file.Serialize();
    const bool legacy = isXnfSignature(document);
    // The caller's record is filled after this point, so a package with a bad signature leaves it
    // untouched.
    Require(IsIntact(file, root, legacy), QVKSIGN_ERROR_SIGNATURE_INVALID, "Signature verification failed");

    // Missing revocation lists are remembered and reported last. The record is complete by then,
    // and an untrusted chain takes precedence as the error.
    bool hasRevocationLists = true;
    if (request.info) {
        const auto stamp = Timestamp::isTimestamped(document)
                               ? Timestamp::validateTimestamp(file, legacy, userCertificates)
                               : Timestamp::Stamp();
        hasRevocationLists = getCertificateInformation(file.Chain(), *request.info, stamp.time, request.skipRevocation);
        request.info->timestampResult = static_cast<int32_t>(stamp.result);
    }

    // Without user certificates the chain is not checked here, and an intact signature is enough.
    Require(userCertificates.empty() || validateCertificateChain(file.Chain(), userCertificates),
            QVKSIGN_ERROR_CHAIN_NOT_TRUSTED,
            "Signature verified OK but chain verification failed and/or certificates passed in were not found");
    debugMessage("Signature verified OK!");
    Require(hasRevocationLists, QVKSIGN_ERROR_CRL_UNAVAILABLE);
}

} // namespace

void VerifyPackage(const VerificationRequest& request)
{
    Require(Exists(request.package), QVKSIGN_ERROR_INVALID_PATH, "Invalid qvk location");
    // Loaded before unpacking, so a failure here costs no extraction.
    const Certificates userCertificates = loadUserDERCertificates(request.userCertPaths);
    if (IsFolder(request.package))
        return VerifyFolder(fs::canonical(request.package, "/"), userCertificates, request);

    // Must live until VerifyFolder returns, because the files are read from it.
    const TempDirectory folder;
    Extract(request.package, folder.Path());
    VerifyFolder(folder.Path(), userCertificates, request);
}

} // namespace QVKSignLibInternal
