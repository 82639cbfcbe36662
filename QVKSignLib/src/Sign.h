#pragma once

#include "Files.h"

namespace QVKSignLibInternal {

struct SigningRequest {
    fs::path folder;
    fs::path output;
    fs::path pkcs12File;
    std::string password;
    std::optional<std::string> tsaUrl;
};

void SignPackage(const SigningRequest& request);

} // namespace QVKSignLibInternal
