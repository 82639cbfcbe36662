#pragma once

#include <optional>
#include <string>
#include <string_view>

// Texts are strings of bytes. Nothing here depends on the locale.
namespace QVKSignLibInternal {

bool Contains(std::string_view text, std::string_view part);
// What follows the first `mark`, when there is one.
std::optional<std::string_view> After(std::string_view text, std::string_view mark);
// What precedes the first `mark`, or the whole text.
std::string_view Before(std::string_view text, std::string_view mark);
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

std::string ToLower(std::string_view text);
int compareNoCase(std::string_view left, std::string_view right);

// Removes every CR and LF.
std::string unite_lines(std::string_view text);

std::string digest_to_hex_string(std::string_view bytes);
// The byte that exactly two hexadecimal digits give.
std::optional<char> hex2byte(std::string_view digits);

// The spelling of a path in a manifest reference.
std::string uriPercentEncode(std::string_view text);

// One line, without a line break.
std::string EncodeBase64(std::string_view bytes);
// Breaks base64 text into lines of 64 characters, each ended by LF.
std::string base64_string_format(std::string_view text);
// Damaged text gives whatever could be decoded.
std::string base64_decodestring(std::string_view text);

// The platform's narrow encoding is UTF-8, so the bytes stay as they are. Null gives the empty text.
std::string utf8ToPlatformChar(const char* text);
// Keeps the low eight bits of each character.
std::string wideToString(std::wstring_view text);

} // namespace QVKSignLibInternal
