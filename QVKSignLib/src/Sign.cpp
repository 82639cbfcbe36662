#include "Sign.h"

#include "Archive.h"
#include "DomPrinter.h"
#include "Failure.h"
#include "Files.h"
#include "Manifest.h"
#include "PackageFormat.h"
#include "SignatureFile.h"
#include "Text.h"
#include "Timestamp.h"

#include <optional>
#include <xsec/dsig/DSIGKeyInfoX509.hpp>
#include <xsec/dsig/DSIGReference.hpp>
#include <xsec/enc/OpenSSL/OpenSSLCryptoKeyRSA.hpp>

namespace QVKSignLibInternal {

namespace {

struct Signer {
    Owned<EVP_PKEY> key;
    // The first is null when the file held no certificate for the key.
    Certificates chain;
};

Signer ReadPkcs12(const fs::path& path, const std::string& password)
{
    const auto file = FromDer(d2i_PKCS12, RequireValue(ReadWholeFile(path), QVKSIGN_ERROR_P12_OPEN));
    Require(file != nullptr, QVKSIGN_ERROR_CERT_READ);

    const auto rc2 = LoadLegacyCiphers();
    EVP_PKEY* key = nullptr;
    X509* certificate = nullptr;
    STACK_OF(X509)* others = nullptr;
    const bool opened = PKCS12_parse(file.get(), password.c_str(), &key, &certificate, &others);
    const Owned<STACK_OF(X509)> issuers(others);
    Require(opened, QVKSIGN_ERROR_P12_PARSE);

    Signer signer{Owned<EVP_PKEY>(key)};
    signer.chain.emplace_back(certificate);
    while (X509* issuer = sk_X509_shift(issuers.get()))
        signer.chain.emplace_back(issuer);
    return signer;
}

void RequireUsable(const Signer& signer)
{
    const X509* certificate = signer.chain.front().get();
    Require(signer.key && EVP_PKEY_is_a(signer.key.get(), "RSA"), QVKSIGN_ERROR_NOT_RSA_KEY);
    Require(certificate != nullptr, QVKSIGN_ERROR_CERT_READ);
    Require(X509_cmp_current_time(X509_get0_notBefore(certificate)) < 0 &&
                X509_cmp_current_time(X509_get0_notAfter(certificate)) > 0,
            QVKSIGN_ERROR_CERT_NOT_VALID_NOW);
}

// Files of the two names that a package reserves are replaced, but nothing else can be.
void RequireRoomForOwnFiles(const fs::path& root)
{
    const fs::file_type signatureFolder = fs::symlink_status(root / kSignatureFolder).type();
    Require((signatureFolder == fs::file_not_found || signatureFolder == fs::directory_file) && IsFolder(root) &&
                !IsFolder(root / kMimetypeFile) && !IsFolder(root / kSignatureFile),
            QVKSIGN_ERROR_FILE_CREATE);
}

void addMimetypeFile(const fs::path& folder)
{
    Require(WriteNewFile(folder / kMimetypeFile, kMediaType), QVKSIGN_ERROR_FILE_CREATE, "Error creating file");
}

void AddSignatureFile(const fs::path& folder, std::string_view text)
{
    fs::create_directory(folder / kSignatureFolder);
    Require(WriteNewFile(folder / kSignatureFile, text), QVKSIGN_ERROR_FILE_CREATE, "Error creating file");
}

void Sign(DSIGSignature& signature, const Signer& signer)
{
    signature.getReferenceList()->item(0)->setType(kManifestType);
    signature.setSigningKey(new OpenSSLCryptoKeyRSA(signer.key.get()));
    signature.sign();

    DSIGKeyInfoX509* data = signature.appendX509Data();
    for (const Owned<X509>& certificate : signer.chain) {
        const std::string lines = base64_string_format(EncodeBase64(ToDer(i2d_X509, certificate.get())));
        data->appendX509Certificate(ToUtf16(lines).c_str());
    }
}

std::string MakeSignatureText(const fs::path& root, const fs::path& mimetype, const Signer& signer)
{
    SignatureFile file{std::string(kSignatureTemplate)};
    DSIGSignature& signature = file.Load(root);
    file.Signature().removeChild(FirstChild(&file.Signature(), u"KeyInfo"));
    DOMElement& manifest = file.Manifest();
    for (const ManifestReference& reference : generateManifestReferences(root, mimetype))
        addManifestReference(manifest, reference);

    Require(validateCertificateChain(signer.chain), QVKSIGN_ERROR_CHAIN_INVALID);
    Sign(signature, signer);
    // Nothing prints by itself; the scope lets someone debugging print a node with operator<< meanwhile.
    const PrinterScope printer;
    return cleanUpXML(file.Serialize());
}

// A file may have changed since it was digested, and a link may lead to something that the archive leaves out.
bool ExtractsAsSigned(const fs::path& archive, const std::string& signatureText)
{
    const std::optional<TempDirectory> folder = TempDirectory::Make();
    return folder && unzip(archive, folder->Path()) &&
           checkManifestHashes(SignatureFile(signatureText).Manifest(), folder->Path());
}

} // namespace

void SignPackage(const SigningRequest& request)
{
    Require(Exists(request.folder) && Exists(request.output.parent_path()) && Exists(request.pkcs12File),
            QVKSIGN_ERROR_INVALID_PATH);
    const Signer signer = ReadPkcs12(request.pkcs12File, request.password);
    RequireUsable(signer);
    const fs::path root = fs::canonical(request.folder, "/");
    RequireRoomForOwnFiles(root);

    // The package's own two files are made apart, so that the caller's folder is only ever read.
    const TempDirectory own;
    addMimetypeFile(own.Path());
    std::string text = MakeSignatureText(root, own / kMimetypeFile, signer);
    if (request.tsaUrl)
        text = Timestamp::timestampDocument(text, *request.tsaUrl);
    AddSignatureFile(own.Path(), text);

    const fs::path archive = own / "tmp.qvk";
    Require(addToZip(own.Path(), archive, kMimetypeFile) &&
                addToZip(root, archive, ".", {kMimetypeFile, kSignatureFile}) &&
                addToZip(own.Path(), archive, kSignatureFolder) && ExtractsAsSigned(archive, text),
            QVKSIGN_ERROR_ZIP);
    Require(CopyToNewFile(archive, request.output), QVKSIGN_ERROR_FILE_CREATE);
}

} // namespace QVKSignLibInternal
