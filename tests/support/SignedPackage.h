#pragma once

#include "support/Files.h"

#include <optional>
#include <string>

// Link the target test_signing.
namespace test {

// A key with its certificate, in files that go with the object.
class Identity {
public:
    static constexpr char kPassword[] = "open sesame";

    struct Options {
        // Null makes the certificate self-signed.
        const Identity* issuer = nullptr;
        // Lines of an OpenSSL extension section, such as "basicConstraints = CA:true".
        std::string extensions;
        // The validity, in days from now.
        int firstDay = -1;
        int lastDay = 30;
    };

    explicit Identity(const std::string& commonName);
    Identity(const std::string& commonName, const Options& options);

    // One that may issue others. With SSL_CERT_FILE set to the PemFile() of a root, the system trusts all below it.
    static Identity Authority(const std::string& commonName, const Identity* issuer = nullptr);

    fs::path KeyFile() const { return m_folder / "key.pem"; }
    fs::path PemFile() const { return m_folder / "certificate.pem"; }
    fs::path DerFile() const { return m_folder / "certificate.der"; }
    // The certificate followed by those of its issuers.
    fs::path ChainFile() const { return m_folder / "chain.pem"; }
    // The key and the whole chain, under kPassword.
    fs::path Pkcs12File() const { return m_folder / "identity.p12"; }

private:
    TempFolder m_folder;
};

// Makes `folder` a signed, extracted package by adding "mimetype" and the signature file. Throws when signing fails.
void SignFolder(const fs::path& folder);
void SignFolder(const fs::path& folder, const Identity& signer, const std::optional<std::string>& tsaUrl = {});

} // namespace test
