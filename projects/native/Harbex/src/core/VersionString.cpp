#include "core/VersionString.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <stdexcept>

namespace vora {

namespace {

constexpr const char* kInvalidVersion = "VersionString: Invalid or empty input param";
constexpr unsigned kLargestPart = 9999;

} // namespace

VersionString::VersionString(const char* text)
{
    if (!text)
        throw std::runtime_error("VersionString: Null input param");
    const std::string trimmed = TrimString(text);
    if (!IsValid(trimmed))
        throw std::runtime_error(kInvalidVersion);
    TokenizeString(trimmed, m_parts, ".");
}

VersionString::VersionString(unsigned major, unsigned minor, unsigned micro)
{
    for (unsigned part : {major, minor, micro}) {
        if (part > kLargestPart)
            throw std::runtime_error(kInvalidVersion);
        m_parts.push_back(std::to_string(part));
    }
}

int VersionString::compare(const VersionString& other) const
{
    const size_t common = std::min(m_parts.size(), other.m_parts.size());
    for (size_t i = 0; i < common; ++i) {
        if (Part(i) != other.Part(i))
            return Part(i) > other.Part(i) ? 1 : -1;
    }
    return (Part(common) > 0) - (other.Part(common) > 0);
}

int VersionString::Part(size_t index) const
{
    if (index >= m_parts.size())
        return 0;
    return static_cast<int>(std::clamp<long>(std::strtol(m_parts[index].c_str(), nullptr, 10), INT_MIN, INT_MAX));
}

std::string VersionString::TrimString(std::string_view text)
{
    constexpr std::string_view blanks = " \t\n\r";
    const size_t first = text.find_first_not_of(blanks);
    if (first == text.npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(blanks) + 1 - first));
}

void VersionString::TokenizeString(std::string_view text, std::vector<std::string>& pieces, std::string_view delimiters)
{
    for (size_t start = text.find_first_not_of(delimiters); start != text.npos;) {
        const size_t end = text.find_first_of(delimiters, start);
        pieces.emplace_back(text.substr(start, end - start));
        start = text.find_first_not_of(delimiters, end);
    }
}

void HarbexGetVersions(unsigned long* major, unsigned long* minor, unsigned long* micro)
{
    if (major)
        *major = kMajorVersion;
    if (minor)
        *minor = kMinorVersion;
    if (micro)
        *micro = kMicroVersion;
}

} // namespace vora
