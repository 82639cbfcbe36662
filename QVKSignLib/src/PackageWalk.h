#pragma once

#include "Files.h"

#include <vector>

namespace QVKSignLibInternal {

struct ManifestReference {
    // Both are relative to the package root. They differ for a file that was reached through a link.
    std::string path;
    std::string resolvedPath;
    std::string digest;
};

// One reference for each file that a signature covers, in the order of the file system. `root` is canonical.
// `mimetype` is the file that stands first under that name, if it exists.
std::vector<ManifestReference> generateManifestReferences(const fs::path& root, const fs::path& mimetype);

// The SHA-256 digest of a regular file, in base64.
std::string encodeFile(const fs::path& path);

} // namespace QVKSignLibInternal
