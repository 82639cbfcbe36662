#pragma once

#include "SignatureFile.h"

// The older XNF form digests elements in a text form of its own rather than as canonical XML.
namespace QVKSignLibInternal {

// Whether the signer of the chain signed the manifest, and that matches the package at the canonical path `root`.
bool validateXNF(const SignatureFile& file, const fs::path& root);

// Drops everything from a blank that follows ">" up to the next "<".
std::string removeSpacesBetweenElements(std::string_view text);
// Writes each empty-element tag as a start tag and an end tag.
std::string expandCollapsedElements(std::string_view text);

} // namespace QVKSignLibInternal
