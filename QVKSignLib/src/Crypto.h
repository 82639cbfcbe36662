#pragma once

#include <memory>
#include <openssl/conf.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/ts.h>
#include <openssl/x509v3.h>
#include <string>
#include <string_view>

namespace QVKSignLibInternal {

struct OpenSslDeleter {
    void operator()(ASN1_INTEGER* object) const { ASN1_INTEGER_free(object); }
    void operator()(BIGNUM* object) const { BN_free(object); }
    void operator()(BIO* object) const { BIO_free(object); }
    void operator()(char* memory) const { OPENSSL_free(memory); }
    void operator()(CONF* object) const { NCONF_free(object); }
    void operator()(CRL_DIST_POINTS* object) const { CRL_DIST_POINTS_free(object); }
    void operator()(EVP_ENCODE_CTX* object) const { EVP_ENCODE_CTX_free(object); }
    void operator()(EVP_MD_CTX* object) const { EVP_MD_CTX_free(object); }
    void operator()(EVP_PKEY* object) const { EVP_PKEY_free(object); }
    void operator()(OSSL_LIB_CTX* object) const { OSSL_LIB_CTX_free(object); }
    void operator()(OSSL_PROVIDER* object) const { OSSL_PROVIDER_unload(object); }
    void operator()(PKCS12* object) const { PKCS12_free(object); }
    void operator()(PKCS7* object) const { PKCS7_free(object); }
    void operator()(STACK_OF(X509) * object) const { sk_X509_pop_free(object, X509_free); }
    void operator()(TS_MSG_IMPRINT* object) const { TS_MSG_IMPRINT_free(object); }
    void operator()(TS_REQ* object) const { TS_REQ_free(object); }
    void operator()(TS_RESP* object) const { TS_RESP_free(object); }
    void operator()(TS_TST_INFO* object) const { TS_TST_INFO_free(object); }
    void operator()(TS_VERIFY_CTX* object) const { TS_VERIFY_CTX_free(object); }
    void operator()(unsigned char* memory) const { OPENSSL_free(memory); }
    void operator()(X509* object) const { X509_free(object); }
    void operator()(X509_ALGOR* object) const { X509_ALGOR_free(object); }
    void operator()(X509_CRL* object) const { X509_CRL_free(object); }
    void operator()(X509_NAME* object) const { X509_NAME_free(object); }
    void operator()(X509_STORE* object) const { X509_STORE_free(object); }
};

template <class T>
using Owned = std::unique_ptr<T, OpenSslDeleter>;

// Gives this thread an OpenSSL context of its own, so that the host's providers and settings neither affect our work
// nor are affected by it, and takes our errors off the thread's queue again. It must outlive every OpenSSL object.
class CryptoScope {
public:
    CryptoScope();
    ~CryptoScope();
    CryptoScope(const CryptoScope&) = delete;
    CryptoScope& operator=(const CryptoScope&) = delete;

private:
    Owned<OSSL_LIB_CTX> m_context;
    Owned<OSSL_PROVIDER> m_provider;
    OSSL_LIB_CTX* m_hostContext = nullptr;
    bool m_hostHasErrors = false;
};

// Adds RC2, which PKCS#12 files use, to the CryptoScope for as long as the result lives.
[[nodiscard]] Owned<OSSL_PROVIDER> LoadLegacyCiphers();

inline const unsigned char* Bytes(std::string_view text)
{
    return reinterpret_cast<const unsigned char*>(text.data());
}

inline unsigned char* WritableBytes(std::string& text)
{
    return reinterpret_cast<unsigned char*>(text.data());
}

inline std::string_view View(const unsigned char* bytes, size_t length)
{
    return {reinterpret_cast<const char*>(bytes), length};
}

inline std::string_view View(const ASN1_STRING* value)
{
    return View(ASN1_STRING_get0_data(value), ASN1_STRING_length(value));
}

// Null when the bytes are no such object.
template <class T>
Owned<T> FromDer(T* (*decode)(T**, const unsigned char**, long), std::string_view der)
{
    const unsigned char* position = Bytes(der);
    return Owned<T>(decode(nullptr, &position, der.size()));
}

// Empty when the object cannot be encoded.
template <class T>
std::string ToDer(int (*encode)(const T*, unsigned char**), const T* object)
{
    unsigned char* bytes = nullptr;
    const int length = encode(object, &bytes);
    const Owned<unsigned char> owner(bytes);
    return length > 0 ? std::string(View(bytes, length)) : std::string();
}

class Hash {
public:
    explicit Hash(const EVP_MD* algorithm);

    Hash& Add(std::string_view bytes);
    // The raw digest.
    std::string Finish();

private:
    Owned<EVP_MD_CTX> m_context;
};

} // namespace QVKSignLibInternal
