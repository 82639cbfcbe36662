#pragma once

#include "QVKSignLib.h"
#include "support/Process.h"
#include "support/SignedPackage.h"
#include "support/TestRoot.h"

#include <gmock/gmock.h>
#include <map>

namespace test {

using testing::HasSubstr;
using testing::Not;

// What QVKSign_verify answered.
struct Verdict {
    static constexpr int kUntouched = 77;

    int status;
    std::string subject;
    std::string commonName;
    std::string unit;
    int trust;
    int revocation;
    int timestamp;
};

Verdict Verify(const fs::path& package, const std::vector<fs::path>& certificates = {}, int skipRevocation = 1);

// Runs a shell command that must succeed, with the arguments as $1 and on, and answers its output.
std::string Shell(const std::string& command, const Arguments& arguments = {});

// Both fail the test when the marks are missing.
std::string Between(const std::string& text, const std::string& start, const std::string& end);
std::string Replaced(std::string text, const std::string& from, const std::string& to);

// An X509Certificate element for each.
std::string CertificateElements(const std::vector<fs::path>& derFiles);
std::string Base64Digest(const std::string& bytes);
// A manifest reference for a file with this content.
std::string ReferenceTo(const std::string& uri, const std::string& content);

// Every entry below a folder, with its bytes or its target.
std::map<fs::path, std::string> Snapshot(const fs::path& folder);

// A small folder to sign, in a world with an empty home folder and no system roots. Fails a test after which one of
// the library's temporary folders is left.
class PackageTest : public testing::Test {
protected:
    PackageTest();
    ~PackageTest() override;

    int Sign(const fs::path& pkcs12File, const char* password = Identity::kPassword, const char* tsaUrl = nullptr);
    int Sign() { return Sign(m_signer.Pkcs12File()); }
    int Status() const { return Verify(m_folder).status; }

    std::string SignatureText() const { return ReadFile(m_folder / "META-INF/signatures.xml"); }
    void SetSignatureText(const std::string& text) { WriteFile(m_folder / "META-INF/signatures.xml", text); }
    // Has xmlsec1 sign the text with the signer's key, whatever the manifest says.
    void SetResignedText(const std::string& text);
    void SetChain(const std::vector<fs::path>& derFiles);

    void TrustInSystem(const Identity& root);
    // Refuses the library's temporary folders after the next `allowed`.
    static void RefuseTempFolders(int allowed = 0);
    // The destructor checks this too, but a child process ends before it.
    static void ExpectNoTempFolderLeft();

    TempFolder m_scratch;
    const fs::path m_folder = m_scratch / "extension";
    const fs::path m_package = m_scratch / "extension.qvk";
    const fs::path m_systemRoots = m_scratch / "roots.pem";
    const Identity m_signer{"Publisher"};

private:
    ScopedVariable m_home{"HOME", m_scratch.Path()};
    ScopedVariable m_roots{"SSL_CERT_FILE", m_systemRoots};
    ScopedVariable m_proxy{"no_proxy", "*"};
};

} // namespace test
