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

void WritePreferences(const fs::path& file, const std::string& entries)
{
    WriteFile(file,
              R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)" + entries + "</dict></plist>");
}

} // namespace test
