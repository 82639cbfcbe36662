#pragma once

#include "PackageWalk.h"
#include "Xml.h"

namespace QVKSignLibInternal {

void addManifestReference(DOMElement& manifest, const ManifestReference& reference);

// Whether the manifest lists exactly the files of the package at the canonical path `root`, with their digests.
// It says nothing about who wrote the manifest.
bool checkManifestHashes(const DOMElement& manifest, const fs::path& root);

// Whether checkManifestHashes passes over an entry with this decoded URI.
bool IsSystemFileEntry(std::string_view path);

} // namespace QVKSignLibInternal
