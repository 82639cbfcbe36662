#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace launcher {

// An event on its way between processes. On the wire each field is followed by a zero byte.
enum Field { kType, kScope, kAppId, kExtensionId, kData, kFieldCount };
using Message = std::array<std::string, kFieldCount>;

std::string Encode(const Message& message);

// Puts messages together again from a stream, wherever it was cut.
class Decoder {
public:
    // The messages that `bytes` complete.
    std::vector<Message> Feed(std::string_view bytes);

private:
    Message m_message;
    size_t m_field = 0;
};

} // namespace launcher
