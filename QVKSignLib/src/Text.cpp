#include "Text.h"

#include "Crypto.h"

#include <charconv>

namespace QVKSignLibInternal {

bool Contains(std::string_view text, std::string_view part)
{
    return text.find(part) != text.npos;
}

std::optional<std::string_view> After(std::string_view text, std::string_view mark)
{
    const size_t position = text.find(mark);
    if (position == text.npos)
        return std::nullopt;
    return text.substr(position + mark.size());
}

std::string_view Before(std::string_view text, std::string_view mark)
{
    return text.substr(0, text.find(mark));
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to)
{
    std::string result;
    for (size_t position; (position = text.find(from)) != text.npos;) {
        result.append(text.substr(0, position)).append(to);
        text.remove_prefix(position + from.size());
    }
    return result.append(text);
}

std::string ToLower(std::string_view text)
{
    std::string result(text);
    for (char& c : result) {
        if (c >= 'A' && c <= 'Z')
            c += 'a' - 'A';
    }
    return result;
}

int compareNoCase(std::string_view left, std::string_view right)
{
    return ToLower(left).compare(ToLower(right));
}

std::string unite_lines(std::string_view text)
{
    std::string result(text);
    std::erase_if(result, [](char c) { return c == '\r' || c == '\n'; });
    return result;
}

std::string digest_to_hex_string(std::string_view bytes)
{
    constexpr size_t kMaxBytes = 510;
    constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (const unsigned char byte : bytes.substr(0, kMaxBytes))
        text += {kDigits[byte >> 4], kDigits[byte & 15]};
    return text;
}

std::optional<char> hex2byte(std::string_view digits)
{
    unsigned char byte = 0;
    const char* end = digits.data() + digits.size();
    if (digits.size() != 2 || std::from_chars(digits.data(), end, byte, 16).ptr != end)
        return std::nullopt;
    return static_cast<char>(byte);
}

std::string uriPercentEncode(std::string_view text)
{
    constexpr std::string_view kKept = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-./_~";
    std::string result;
    for (const char c : text) {
        if (kKept.find(c) != kKept.npos)
            result += c;
        else
            result += '%' + digest_to_hex_string({&c, 1});
    }
    return result;
}

std::string EncodeBase64(std::string_view bytes)
{
    std::string text(EVP_ENCODE_LENGTH(bytes.size()), '\0');
    text.resize(EVP_EncodeBlock(WritableBytes(text), Bytes(bytes), bytes.size()));
    return text;
}

std::string base64_string_format(std::string_view text)
{
    constexpr size_t kLineLength = 64;
    const std::string united = unite_lines(text);
    std::string lines;
    for (size_t start = 0; start < united.size(); start += kLineLength)
        lines.append(united, start, kLineLength).push_back('\n');
    return lines;
}

std::string base64_decodestring(std::string_view text)
{
    const std::string lines = base64_string_format(text);
    const Owned<EVP_ENCODE_CTX> decoder(EVP_ENCODE_CTX_new());
    if (!decoder)
        throw std::bad_alloc();

    std::string bytes(lines.size(), '\0');
    int length = 0;
    int tailLength = 0;
    EVP_DecodeInit(decoder.get());
    EVP_DecodeUpdate(decoder.get(), WritableBytes(bytes), &length, Bytes(lines), lines.size());
    EVP_DecodeFinal(decoder.get(), WritableBytes(bytes) + length, &tailLength);
    bytes.resize(length + tailLength);
    return bytes;
}

std::string utf8ToPlatformChar(const char* text)
{
    return text ? text : "";
}

std::string wideToString(std::wstring_view text)
{
    return {text.begin(), text.end()};
}

} // namespace QVKSignLibInternal
