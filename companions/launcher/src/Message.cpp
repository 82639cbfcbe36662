#include "Message.h"

#include <utility>

namespace launcher {

std::string Encode(const Message& message)
{
    std::string bytes;
    for (const std::string& field : message)
        bytes.append(field).push_back('\0');
    return bytes;
}

std::vector<Message> Decoder::Feed(std::string_view bytes)
{
    std::vector<Message> complete;
    for (size_t end; (end = bytes.find('\0')) != bytes.npos; bytes.remove_prefix(end + 1)) {
        m_message[m_field].append(bytes.substr(0, end));
        m_field = (m_field + 1) % kFieldCount;
        if (m_field == 0)
            complete.push_back(std::exchange(m_message, {}));
    }
    m_message[m_field].append(bytes);
    return complete;
}

} // namespace launcher
