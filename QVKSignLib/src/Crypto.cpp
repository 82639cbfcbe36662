/*
 * Sets up and takes down the OpenSSL context in which a thread works, and wraps digest calculation
 * so that failures throw. CryptoScope swaps the thread's default context and marks its error
 * queue, and its destructor undoes both.
 */
#include "Crypto.h"

#include "Failure.h"

#include <openssl/err.h>

namespace QVKSignLibInternal {

CryptoScope::CryptoScope() : m_context(OSSL_LIB_CTX_new())
{
    Require(m_context != nullptr, QVKSIGN_ERROR_INIT);
    m_provider.reset(OSSL_PROVIDER_load(m_context.get(), "default"));
    Require(m_provider != nullptr, QVKSIGN_ERROR_INIT);
    // The host's state is touched only after the last check that can throw, because a constructor
    // that throws gets no destructor call to restore it.
    m_hostHasErrors = ERR_set_mark();
    m_hostContext = OSSL_LIB_CTX_set0_default(m_context.get());
}

CryptoScope::~CryptoScope()
{
    OSSL_LIB_CTX_set0_default(m_hostContext);
    // An empty queue cannot take a mark, so then everything on it is ours.
    if (m_hostHasErrors)
        ERR_pop_to_mark();
    else
        ERR_clear_error();
}

Owned<OSSL_PROVIDER> LoadLegacyCiphers()
{
    return Owned<OSSL_PROVIDER>(OSSL_PROVIDER_load(nullptr, "legacy"));
}

Hash::Hash(const EVP_MD* algorithm) : m_context(EVP_MD_CTX_new())
{
    Require(m_context && EVP_DigestInit(m_context.get(), algorithm), QVKSIGN_ERROR_CRYPTO);
}

Hash& Hash::Add(std::string_view bytes)
{
    Require(EVP_DigestUpdate(m_context.get(), bytes.data(), bytes.size()), QVKSIGN_ERROR_CRYPTO);
    return *this;
}

std::string Hash::Finish()
{
    std::string digest(EVP_MD_CTX_get_size(m_context.get()), '\0');
    Require(EVP_DigestFinal(m_context.get(), WritableBytes(digest), nullptr), QVKSIGN_ERROR_CRYPTO);
    return digest;
}

} // namespace QVKSignLibInternal
