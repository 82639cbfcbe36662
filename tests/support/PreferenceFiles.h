#pragma once

#include "support/TestRoot.h"

namespace test {

inline constexpr char kHarbexDomain[] = "com.orvel.VORA.4";

// The files of one preference domain.
fs::path UserPreferences(const TestRoot& root, const std::string& domain = kHarbexDomain);
fs::path AdminPreferences(const TestRoot& root, const std::string& domain = kHarbexDomain);
fs::path ByHostPreferences(const TestRoot& root, const std::string& domain);

// A property list of the dictionary's `entries` in XML, such as "<key>LogLevel</key><string>6</string>".
std::string PropertyList(const std::string& entries);
// Replaces the file with that property list.
void WritePreferences(const fs::path& file, const std::string& entries);

// The entry `key` with `depth` dictionaries inside one another as its value, for WritePreferences.
std::string NestedEntry(const std::string& key, int depth);

} // namespace test
