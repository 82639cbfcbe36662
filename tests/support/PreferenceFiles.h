#pragma once

#include "support/TestRoot.h"

#include <cstdint>
#include <plist/plist.h>
#include <vector>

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

// The XML that libplist writes of a list, empty when it writes none.
std::string XmlOf(plist_t list);

// The entry `key` with `depth` dictionaries inside one another as its value, for WritePreferences.
std::string NestedEntry(const std::string& key, int depth);

// Appends `value` in `size` bytes, the most significant first.
void AppendBigEndian(std::string& out, uint64_t value, int size);
// A binary property list of these objects, each its marker and what follows it, with references of `refSize` bytes.
// The first object is the root.
std::string BinaryList(const std::vector<std::string>& objects, int refSize);
// The marker of an object of `kind` (its high half) that holds `count` bytes, units or references.
std::string BinaryMarker(int kind, uint64_t count);
// A binary list whose "key" holds an array that refers `count` times to one data object of `size` bytes.
std::string SharedData(int count, int size);

} // namespace test
