#pragma once

#include "Files.h"

namespace QVKSignLibInternal::SelfSignedCert {

// UTF-8 values, taken literally. Empty ones are left out.
struct Subject {
    std::string country;
    std::string state;
    std::string locality;
    std::string organization;
    std::string organizationalUnit;
    std::string commonName;
    std::string email;
};

// Writes a new key and its certificate as a new PKCS#12 file. The key is never stored anywhere else.
void generateCert(const Subject& subject, int days, const std::string& password, const fs::path& outputPath);

} // namespace QVKSignLibInternal::SelfSignedCert
