#pragma once

#include "support/TestRoot.h"

namespace test {

inline constexpr char kHarbexDomain[] = "com.orvel.VORA.4";

// The files of one preference domain.
fs::path UserPreferences(const TestRoot& root, const std::string& domain = kHarbexDomain);
fs::path AdminPreferences(const TestRoot& root, const std::string& domain = kHarbexDomain);
fs::path ByHostPreferences(const TestRoot& root, const std::string& domain);

// Replaces the file with a property list. `entries` is XML, such as "<key>LogLevel</key><string>6</string>".
void WritePreferences(const fs::path& file, const std::string& entries);

} // namespace test
