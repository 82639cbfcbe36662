/*
 * Makes keys and certificates with OpenSSL and signs folders with them. An Identity writes its key
 * and certificate in several formats to its own folder, and later steps read those files back, so
 * the order of writing matters. An issuer is also read from its files and must still exist while a
 * certificate below it is made. SignFolder passes the PKCS#12 file to the signing library, then
 * extracts the signature into the folder.
 */
#include "support/SignedPackage.h"

#include "QVKSignLib.h"
#include "support/Process.h"

#include <memory>
#include <openssl/conf.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509v3.h>
#include <random>
#include <stdexcept>

namespace test {

namespace {

template <class T>
using Handle = std::unique_ptr<T, void (*)(T*)>;

void Check(bool succeeded, const std::string& what)
{
    if (!succeeded)
        throw std::runtime_error("Cannot " + what);
}

Handle<BIO> Open(const fs::path& path, const char* mode)
{
    // BIO_vfree returns nothing, as the deleter type of Handle requires; BIO_free returns an int.
    Handle<BIO> file(BIO_new_file(path.c_str(), mode), BIO_vfree);
    Check(file != nullptr, "open " + path.string());
    return file;
}

// Answers null when no further certificate can be read, which ends the loop in WritePkcs12.
Handle<X509> ReadCertificate(BIO* file)
{
    return {PEM_read_bio_X509(file, nullptr, nullptr, nullptr), X509_free};
}

// Lines before any section header belong to the section "default", which is why that name is
// passed below. The certificate must already have its public key and names, since some extensions
// are derived from them or from the issuer.
void AddExtensions(X509* certificate, X509* issuer, const std::string& lines)
{
    const Handle<BIO> text(BIO_new_mem_buf(lines.data(), lines.size()), BIO_vfree);
    const Handle<CONF> section(NCONF_new(nullptr), NCONF_free);
    X509V3_CTX context{};
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509V3_set_nconf(&context, section.get());
    Check(NCONF_load_bio(section.get(), text.get(), nullptr) > 0 &&
              X509V3_EXT_add_nconf(section.get(), &context, "default", certificate),
          "add " + lines);
}

void Issue(X509* certificate, X509* issuer, EVP_PKEY* issuerKey, const Identity::Options& options)
{
    // Extensions are allowed only from version 3 on.
    X509_set_version(certificate, X509_VERSION_3);
    // The sum is made in 64 bits, so a 32-bit random number gives 1 to 4294967296, never zero.
    ASN1_INTEGER_set_uint64(X509_get_serialNumber(certificate), std::random_device()() + uint64_t{1});
    // A null time means now. With the default of -1 the validity began a day ago, so the
    // certificate is valid at once.
    X509_time_adj_ex(X509_getm_notBefore(certificate), options.firstDay, 0, nullptr);
    X509_time_adj_ex(X509_getm_notAfter(certificate), options.lastDay, 0, nullptr);
    X509_set_issuer_name(certificate, X509_get_subject_name(issuer));
    AddExtensions(certificate, issuer, options.extensions);
    // The signature covers all the fields set above, so it has to come last.
    Check(X509_sign(certificate, issuerKey, EVP_sha256()) > 0, "sign a certificate");
}

Handle<X509> MakeCertificate(const std::string& commonName, EVP_PKEY* key, const Identity::Options& options)
{
    Handle<X509> certificate(X509_new(), X509_free);
    X509_set_pubkey(certificate.get(), key);
    Check(X509_NAME_add_entry_by_NID(X509_get_subject_name(certificate.get()), NID_commonName, MBSTRING_UTF8,
                                     reinterpret_cast<const unsigned char*>(commonName.data()), commonName.size(), -1,
                                     0),
          "name a certificate " + commonName);
    if (options.issuer) {
        // The file that Open returns lives to the end of the full expression, long enough to be
        // read.
        const auto issuer = ReadCertificate(Open(options.issuer->PemFile(), "r").get());
        const Handle<EVP_PKEY> issuerKey(
            PEM_read_bio_PrivateKey(Open(options.issuer->KeyFile(), "r").get(), nullptr, nullptr, nullptr),
            EVP_PKEY_free);
        Issue(certificate.get(), issuer.get(), issuerKey.get(), options);
    } else {
        // A self-signed certificate is its own issuer and is signed with its own key.
        Issue(certificate.get(), certificate.get(), key, options);
    }
    return certificate;
}

void WritePkcs12(const Identity& identity, EVP_PKEY* key)
{
    const auto chain = Open(identity.ChainFile(), "r");
    // The first certificate in the chain file is the identity's own. The reads below continue from
    // there and find the issuers, none for a self-signed one.
    const auto certificate = ReadCertificate(chain.get());
    // The list owns its certificates, so they are freed with it; release() below hands each one
    // over.
    const Handle<STACK_OF(X509)> issuers(sk_X509_new_null(), [](auto* list) { sk_X509_pop_free(list, X509_free); });
    while (auto issuer = ReadCertificate(chain.get()))
        sk_X509_push(issuers.get(), issuer.release());

    // The two ones are the iteration counts for encryption and for the MAC, the quickest setting.
    const Handle<PKCS12> file(
        PKCS12_create(Identity::kPassword, nullptr, key, certificate.get(), issuers.get(), 0, 0, 1, 1, 0), PKCS12_free);
    Check(file && i2d_PKCS12_bio(Open(identity.Pkcs12File(), "wb").get(), file.get()), "write a PKCS#12 file");
}

} // namespace

Identity::Identity(const std::string& commonName) : Identity(commonName, {}) {}

Identity::Identity(const std::string& commonName, const Options& options)
{
    // A short key, because it is quick to make.
    const Handle<EVP_PKEY> key(EVP_RSA_gen(1024), EVP_PKEY_free);
    const auto certificate = MakeCertificate(commonName, key.get(), options);

    // No cipher is given, so the key can be read back without a password. Each file is closed at
    // the end of its statement, which the reads below depend on.
    PEM_write_bio_PrivateKey(Open(KeyFile(), "w").get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    PEM_write_bio_X509(Open(PemFile(), "w").get(), certificate.get());
    i2d_X509_bio(Open(DerFile(), "wb").get(), certificate.get());
    // The issuer's chain file already includes its own issuers: a leaf below an intermediate below
    // a root gets all three, in that order.
    WriteFile(ChainFile(), ReadFile(PemFile()) + (options.issuer ? ReadFile(options.issuer->ChainFile()) : ""));
    WritePkcs12(*this, key.get());
}

Identity Identity::Authority(const std::string& commonName, const Identity* issuer)
{
    return {commonName, {.issuer = issuer, .extensions = "basicConstraints = critical, CA:true"}};
}

void SignFolder(const fs::path& folder)
{
    SignFolder(folder, Identity("Test Publisher"));
}

void SignFolder(const fs::path& folder, const Identity& signer, const std::optional<std::string>& tsaUrl)
{
    const TempFolder scratch;
    const fs::path package = scratch / "package.qvk";
    const int status = QVKSign_sign(folder.c_str(), package.c_str(), nullptr, signer.Pkcs12File().c_str(),
                                    Identity::kPassword, tsaUrl ? tsaUrl->c_str() : nullptr);
    Check(status == QVKSIGN_OK, "sign " + folder.string() + ": status " + std::to_string(status));

    // Only the two entries that signing adds are taken from the package. With -o they replace old
    // ones without a question, so a folder can be signed again.
    const Outcome outcome = RunProgram({"unzip", "-qo", package, "mimetype", "META-INF/signatures.xml", "-d", folder});
    Check(outcome.exitCode == 0, "extract the signature: " + outcome.output);
}

} // namespace test
