/*
 * Calls the library as a host program would and checks that it works there and leaves the process
 * unchanged. UseEveryFunction runs creating, signing and verifying, including one failure. The
 * tests surround it with a snapshot of global state, with XML libraries the host has already
 * started, or replace it with parallel calls.
 */
#include "PackageTest.h"
#include "support/IgnoredChildren.h"

#include <clocale>
#include <future>
#include <openssl/err.h>
#include <openssl/provider.h>
#include <openssl/x509_vfy.h>
#include <xercesc/util/PlatformUtils.hpp>
#include <xsec/utils/XSECPlatformUtils.hpp>

namespace test {
namespace {

class HostTest : public PackageTest {
protected:
    void UseEveryFunction()
    {
        const fs::path identity = m_scratch / "own.p12";
        EXPECT_EQ(QVKSign_createSelfSigned("", "", "", "", "", "Ann", "", 1, "secret", identity.c_str()), 0);
        // The wrong password must fail with 27, so the error path is also covered by the checks on
        // leftover state.
        EXPECT_EQ(Sign(identity, "wrong"), 27);
        EXPECT_EQ(Sign(identity, "secret"), 0);
        EXPECT_EQ(Verify(m_package).status, 0);
    }
};

TEST_F(HostTest, LeavesTheProcessAsItWas)
{
    constexpr int kOwnTrust = 1000;
    // An entry in OpenSSL's process-wide trust table, which a library that cleaned the table up
    // would remove with its own.
    ASSERT_TRUE(X509_TRUST_add(kOwnTrust, 0, nullptr, "the host's", 0, nullptr));
    ERR_clear_error();
    // Passing null changes nothing and returns the current default context, so this call only
    // reads it.
    const OSSL_LIB_CTX* context = OSSL_LIB_CTX_set0_default(nullptr);
    const std::string locale = setlocale(LC_ALL, nullptr);
    const fs::path folder = fs::current_path();
    const int descriptors = CountEntries("/proc/self/fd");

    UseEveryFunction();
    EXPECT_EQ(ERR_peek_error(), 0u);
    EXPECT_EQ(OSSL_LIB_CTX_set0_default(nullptr), context);
    EXPECT_FALSE(OSSL_PROVIDER_available(nullptr, "legacy"));
    EXPECT_GE(X509_TRUST_get_by_id(kOwnTrust), 0);
    // Xerces is not started by the host here, so a null manager shows that the library ended what
    // it had started.
    EXPECT_EQ(xercesc::XMLPlatformUtils::fgMemoryManager, nullptr);
    EXPECT_EQ(setlocale(LC_ALL, nullptr), locale);
    EXPECT_EQ(fs::current_path(), folder);
    EXPECT_EQ(CountEntries("/proc/self/fd"), descriptors);
    X509_TRUST_cleanup();
}

TEST_F(HostTest, WorksInAHostThatUsesTheXmlLibrariesAndIgnoresItsChildren)
{
    xercesc::XMLPlatformUtils::Initialize();
    XSECPlatformUtils::Initialise();
    // The provider is global in the XML security library; the same pointer afterwards shows that
    // the host's was neither replaced nor freed.
    const XSECCryptoProvider* provider = XSECPlatformUtils::g_cryptoProvider;
    {
        const IgnoredChildren ignored;
        UseEveryFunction();
        EXPECT_EQ(XSECPlatformUtils::g_cryptoProvider, provider);
        EXPECT_NE(xercesc::XMLPlatformUtils::fgMemoryManager, nullptr);
    }
    XSECPlatformUtils::Terminate();
    xercesc::XMLPlatformUtils::Terminate();
}

TEST_F(HostTest, ThreadsMayCallAtOnce)
{
    SignFolder(m_folder, m_signer);
    std::vector<std::future<int>> calls;
    calls.reserve(8);
    // The async policy gives each call a thread, and results are fetched only after all eight have
    // started, so the calls can overlap.
    for (int i = 0; i < 8; ++i)
        calls.push_back(std::async(std::launch::async, [&] { return Status(); }));
    for (auto& call : calls)
        EXPECT_EQ(call.get(), 0);
}

} // namespace
} // namespace test
