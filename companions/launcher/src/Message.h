#pragma once

#include <array>
#include <string>
#include <string_view>

namespace launcher {

// An event on its way between processes. In a ring each field is followed by a zero byte.
enum Field { kType, kScope, kAppId, kExtensionId, kData, kFieldCount };
using Message = std::array<std::string, kFieldCount>;
// The same, in the texts of whoever sends it.
using MessageView = std::array<std::string_view, kFieldCount>;

// The most bytes that a message takes in a ring. No sender sends a larger one.
inline constexpr size_t kLargestMessage = 64 << 20;

// The bytes that a message, or its view, takes in a ring, its separators included.
template <class Fields>
size_t EncodedSize(const Fields& message)
{
    size_t size = 0;
    for (const auto& field : message)
        size += field.size() + 1;
    return size;
}

std::string Encode(const Message& message);

} // namespace launcher
