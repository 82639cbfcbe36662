#pragma once

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

// What ring_peer writes as its events, apart so that a test can tell each of them from anything torn or made up: the
// data of event `number` is that number, its size, and as many of one letter, which the number chooses.
namespace ring_peer {

inline std::string Data(uint64_t number, size_t size)
{
    return std::to_string(number) + " " + std::to_string(size) + " " + std::string(size, char('a' + number % 26));
}

// The number of an event whose data is exactly what the peer writes for it; nothing for any other text. Checked a
// block at a time, so that a test can afford it for every event of a peer that streams them.
inline std::optional<uint64_t> NumberOf(std::string_view data)
{
    uint64_t number = 0;
    size_t size = 0;
    const char* const end = data.data() + data.size();
    const auto [afterNumber, numberError] = std::from_chars(data.data(), end, number);
    if (numberError != std::errc() || afterNumber == end ||
        std::from_chars(afterNumber + 1, end, size).ec != std::errc())
        return std::nullopt;
    const std::string prefix = std::to_string(number) + " " + std::to_string(size) + " ";
    if (!data.starts_with(prefix) || data.size() - prefix.size() != size)
        return std::nullopt;
    std::array<char, 4096> block;
    block.fill(char('a' + number % 26));
    for (data.remove_prefix(prefix.size()); !data.empty(); data.remove_prefix(std::min(data.size(), block.size()))) {
        if (std::memcmp(data.data(), block.data(), std::min(data.size(), block.size())) != 0)
            return std::nullopt;
    }
    return number;
}

} // namespace ring_peer
