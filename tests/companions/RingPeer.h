#pragma once

#include <charconv>
#include <cstdint>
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

// The number of an event whose data is exactly what the peer writes for it; nothing for any other text.
inline std::optional<uint64_t> NumberOf(std::string_view data)
{
    uint64_t number = 0;
    size_t size = 0;
    const char* const end = data.data() + data.size();
    const auto [afterNumber, numberError] = std::from_chars(data.data(), end, number);
    if (numberError != std::errc() || afterNumber == end)
        return std::nullopt;
    const auto [afterSize, sizeError] = std::from_chars(afterNumber + 1, end, size);
    if (sizeError != std::errc() || size > data.size() || data != Data(number, size))
        return std::nullopt;
    return number;
}

} // namespace ring_peer
