#pragma once

#include "core/Foundation.h"

#include <string>

namespace vora {

// Whether the file exists and, for player content, is named *.zbn in any case.
bool IsValidFile(const std::string& path, bool requirePlayerContent);

// The real path; for a file that does not exist, the path as seen from the current folder.
std::string GetFullPath(const std::string& path);

std::string GetTempFolderPath();

// The user's folder for the library's logs and reports. It need not exist.
IKZString* GetLogFolder();

// 0 for null.
size_t StringLength(const char* text);

// What is put in is not searched again.
std::string ReplaceChars(std::string_view text, char search, std::string_view replacement);

// The text with "_" for each "/", so that a file named after it stays in its folder.
std::string ToFileName(std::string_view text);

// A file:/// URL, or the empty string when the path gives none.
IKZString* ChangePathToURL(IKZString* path);

} // namespace vora
