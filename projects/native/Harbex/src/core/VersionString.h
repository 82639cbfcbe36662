#pragma once

#include <compare>
#include <string>
#include <string_view>
#include <vector>

namespace vora {

// A dotted version of any length. The constructors throw std::runtime_error for what is not one.
class VersionString {
public:
    explicit VersionString(const char* text);
    VersionString(unsigned major, unsigned minor, unsigned micro);

    // -1, 0 or 1. Of the parts that only one of the two has, just the first counts.
    int compare(const VersionString& other) const;
    bool operator==(const VersionString& other) const { return compare(other) == 0; }
    std::weak_ordering operator<=>(const VersionString& other) const { return compare(other) <=> 0; }

    static bool IsValid(std::string_view text) { return !text.empty(); }
    static std::string TrimString(std::string_view text);
    // Appends the pieces between the delimiters, leaving out empty ones.
    static void TokenizeString(std::string_view text, std::vector<std::string>& pieces, std::string_view delimiters);

private:
    // The number that a part begins with; 0 past the last part.
    int Part(size_t index) const;

    std::vector<std::string> m_parts;
};

// The library's own version.
inline constexpr int kMajorVersion = 4;
inline constexpr int kMinorVersion = 0;
inline constexpr int kMicroVersion = 2;
inline constexpr int kBuildNumber = 35;

// A pointer that is null is skipped.
void HarbexGetVersions(unsigned long* major, unsigned long* minor, unsigned long* micro);

} // namespace vora
