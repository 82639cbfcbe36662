#include "support/PreferenceFiles.h"

namespace test {

fs::path UserPreferences(const TestRoot& root, const std::string& domain)
{
    return root.Home() / "Library/Preferences" / (domain + ".plist");
}

fs::path AdminPreferences(const TestRoot& root, const std::string& domain)
{
    return root.Path() / "Library/Preferences" / (domain + ".plist");
}

fs::path ByHostPreferences(const TestRoot& root, const std::string& domain)
{
    return root.Home() / "Library/Preferences/ByHost" / (domain + ".plist");
}

std::string PropertyList(const std::string& entries)
{
    return R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)" + entries + "</dict></plist>";
}

void WritePreferences(const fs::path& file, const std::string& entries)
{
    WriteFile(file, PropertyList(entries));
}

std::string NestedEntry(const std::string& key, int depth)
{
    std::string entry = "<key>" + key + "</key>";
    for (int level = 0; level < depth; ++level)
        entry += "<dict><key>k</key>";
    entry += "<string>x</string>";
    for (int level = 0; level < depth; ++level)
        entry += "</dict>";
    return entry;
}

} // namespace test
