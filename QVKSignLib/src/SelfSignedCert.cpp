#include "SelfSignedCert.h"

#include "Crypto.h"
#include "Failure.h"

#include <openssl/rand.h>
#include <openssl/rsa.h>

namespace QVKSignLibInternal::SelfSignedCert {

namespace {

constexpr char opensslcnf[] = R"(
RANDFILE = $ENV::HOME/.rnd

[req]
default_bits = 1024
)";

constexpr char kRequestProblem[] = "problems making Certificate Request\n";

struct Settings {
    std::string seedFile;
    long keyBits = 0;
};

// Fails when there is no HOME.
Settings ReadSettings()
{
    const Owned<CONF> configuration(NCONF_new(nullptr));
    const Owned<BIO> text(BIO_new_mem_buf(opensslcnf, -1));
    Settings settings;
    Require(configuration && text && NCONF_load_bio(configuration.get(), text.get(), nullptr) > 0 &&
                NCONF_get_number_e(configuration.get(), "req", "default_bits", &settings.keyBits),
            QVKSIGN_ERROR_CERT_REQUEST, kRequestProblem);
    settings.seedFile = NCONF_get_string(configuration.get(), "req", "RANDFILE");
    return settings;
}

// The seed file only adds to the system's randomness, so it may be missing or read-only.
Owned<EVP_PKEY> GenerateKey(const Settings& settings)
{
    RAND_load_file(settings.seedFile.c_str(), -1);
    Owned<EVP_PKEY> key(EVP_RSA_gen(settings.keyBits));
    Require(key != nullptr, QVKSIGN_ERROR_KEYGEN, "Error Generating Key\n");
    RAND_write_file(settings.seedFile.c_str());
    return key;
}

Owned<X509_NAME> MakeName(const Subject& subject)
{
    const std::pair<int, std::string_view> entries[] = {
        {NID_countryName, subject.country},
        {NID_stateOrProvinceName, subject.state},
        {NID_localityName, subject.locality},
        {NID_organizationName, subject.organization},
        {NID_organizationalUnitName, subject.organizationalUnit},
        {NID_commonName, subject.commonName},
        {NID_pkcs9_emailAddress, subject.email},
    };
    Owned<X509_NAME> name(X509_NAME_new());
    Require(name && !(subject.commonName.empty() && subject.email.empty()), QVKSIGN_ERROR_CERT_REQUEST,
            kRequestProblem);
    for (const auto& [nid, value] : entries) {
        Require(value.empty() ||
                    X509_NAME_add_entry_by_NID(name.get(), nid, MBSTRING_UTF8, Bytes(value), value.size(), -1, 0),
                QVKSIGN_ERROR_CERT_REQUEST, kRequestProblem);
    }
    return name;
}

bool rand_serial(ASN1_INTEGER* serial)
{
    const Owned<BIGNUM> number(BN_new());
    return number && BN_rand(number.get(), 64, BN_RAND_TOP_ONE, BN_RAND_BOTTOM_ANY) &&
           BN_to_ASN1_INTEGER(number.get(), serial);
}

Owned<X509> MakeCertificate(const X509_NAME* name, int days, EVP_PKEY* key)
{
    Owned<X509> owner(X509_new());
    X509* certificate = owner.get();
    time_t now = time(nullptr);
    Require(certificate != nullptr, QVKSIGN_ERROR_P12_OPEN);
    Require(rand_serial(X509_get_serialNumber(certificate)), QVKSIGN_ERROR_SERIAL);
    Require(X509_set_issuer_name(certificate, name) && X509_set_subject_name(certificate, name) &&
                X509_time_adj_ex(X509_getm_notBefore(certificate), 0, 0, &now) &&
                X509_time_adj_ex(X509_getm_notAfter(certificate), days, 0, &now),
            QVKSIGN_ERROR_CERT_FIELDS);
    Require(X509_set_pubkey(certificate, key), QVKSIGN_ERROR_CERT_READ);
    Require(X509_sign(certificate, key, EVP_sha1()) > 0, QVKSIGN_ERROR_CERT_SIGN);
    return owner;
}

std::string MakePkcs12(EVP_PKEY* key, X509* certificate, const std::string& password)
{
    constexpr int kIterations = 2048;
    constexpr int kNoMacYet = -1;
    const auto rc2 = LoadLegacyCiphers();
    const Owned<PKCS12> file(PKCS12_create(password.c_str(), nullptr, key, certificate, nullptr,
                                           NID_pbe_WithSHA1And3_Key_TripleDES_CBC, NID_pbe_WithSHA1And40BitRC2_CBC,
                                           kIterations, kNoMacYet, 0));
    Require(file && PKCS12_set_mac(file.get(), password.c_str(), -1, nullptr, 0, kIterations, EVP_sha1()),
            QVKSIGN_ERROR_PKCS12_CREATE);
    std::string der = ToDer(i2d_PKCS12, file.get());
    Require(!der.empty(), QVKSIGN_ERROR_PKCS12_CREATE);
    return der;
}

} // namespace

void generateCert(const Subject& subject, int days, const std::string& password, const fs::path& outputPath)
{
    constexpr mode_t kOwnerOnly = 0600;
    Require(!password.empty(), QVKSIGN_ERROR_FILE_CREATE, "A key is not written without a password");
    const auto name = MakeName(subject);
    const auto key = GenerateKey(ReadSettings());
    const auto certificate = MakeCertificate(name.get(), days, key.get());
    Require(WriteNewFile(outputPath, MakePkcs12(key.get(), certificate.get(), password), kOwnerOnly),
            QVKSIGN_ERROR_FILE_CREATE);
}

} // namespace QVKSignLibInternal::SelfSignedCert
