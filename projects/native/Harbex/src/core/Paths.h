#pragma once

#include "core/Foundation.h"

#include <string>

namespace vora {

// Whether the file exists and, for player content, is named *.zbn in any case.
bool IsValidFile(const std::string& path, bool requirePlayerContent);

// The real path; for a file that does not exist, the path as seen from the current folder.
std::string GetFullPath(const std::string& path);

std::string GetTempFolderPath();

// A file:/// URL, or the empty string when the path gives none.
IKZString* ChangePathToURL(IKZString* path);

} // namespace vora
