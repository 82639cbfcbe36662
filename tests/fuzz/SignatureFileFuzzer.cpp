/*
 * Verifies arbitrary text as the signature file of two packages that differ only in their
 * index.html, and requires that the forged one is never accepted. Both packages are made once, and
 * each check replaces their signature file.
 */
#include "Fuzzer.h"
#include "QVKSignLib.h"
#include "support/TestRoot.h"

namespace {

class Package {
public:
    explicit Package(std::string_view page)
    {
        test::WriteFile(m_folder / "mimetype", "application/vnd.orvel.ulvo-xnf-package+zip");
        test::WriteFile(m_folder / "index.html", page);
        test::WriteFile(m_folder / "js/main.js", "main");
    }

    bool VerifiesWith(std::string_view signatureFile) const
    {
        test::WriteFile(m_folder / "META-INF/signatures.xml", signatureFile);
        QCertificateInfo info{};
        const int status = QVKSign_verify(m_folder.Path().c_str(), nullptr, 0, &info, 1);
        QVKSign_releaseCertificateData(&info);
        return status == QVKSIGN_OK;
    }

private:
    test::TempFolder m_folder;
};

} // namespace

// The seeds are signatures of the genuine package, and name the digest of the forged page without signing it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    // Set ahead of the first verification, so that the certificates of the machine play no part.
    static const test::ScopedVariable s_noRoots("SSL_CERT_FILE", "/dev/null");
    static const Package s_genuine("genuine");
    static const Package s_forged("forged");

    const std::string_view text = fuzz::TextOf(bytes, size);
    // The result is free here, as an input may be a sound signature or a spoilt one.
    s_genuine.VerifiesWith(text);
    fuzz::Require(!s_forged.VerifiesWith(text), "no edit of a signature file vouches for other files");
    return 0;
}
