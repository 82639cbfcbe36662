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

std::string Encode(const Message& message);

} // namespace launcher
