#include "Message.h"

namespace launcher {

std::string Encode(const Message& message)
{
    size_t size = 0;
    for (const std::string& field : message)
        size += field.size() + 1;
    std::string bytes;
    bytes.reserve(size);
    for (const std::string& field : message)
        bytes.append(field).push_back('\0');
    return bytes;
}

} // namespace launcher
