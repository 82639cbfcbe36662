/*
 * Flattens a message into one string, reserved at its full size before any appending.
 */
#include "Message.h"

namespace launcher {

std::string Encode(const Message& message)
{
    std::string bytes;
    bytes.reserve(EncodedSize(message));
    for (const std::string& field : message)
        bytes.append(field).push_back('\0');
    return bytes;
}

} // namespace launcher
