#include "Message.h"

#include <utility>

namespace launcher {

std::string Encode(const Message& message)
{
    // Exactly, or growing would leave the copy that a sender keeps up to twice its size.
    size_t size = 0;
    for (const std::string& field : message)
        size += field.size() + 1;
    std::string bytes;
    bytes.reserve(size);
    for (const std::string& field : message)
        bytes.append(field).push_back('\0');
    return bytes;
}

std::vector<Message> Decoder::Feed(std::string_view bytes)
{
    std::vector<Message> complete;
    while (!bytes.empty() && !m_isBroken) {
        const size_t end = bytes.find('\0');
        const std::string_view piece = bytes.substr(0, end);
        const bool ends = end != bytes.npos;
        // Checked before the field grows, so that no more than the largest message is ever held.
        m_size += piece.size() + ends;
        if (m_size > m_largestMessage) {
            m_isBroken = true;
            m_message = {};
            break;
        }
        m_message[m_field].append(piece);
        bytes.remove_prefix(piece.size() + ends);
        if (ends && ++m_field == kFieldCount) {
            complete.push_back(std::exchange(m_message, {}));
            m_field = m_size = 0;
        }
    }
    return complete;
}

size_t Decoder::Holding() const
{
    size_t holding = 0;
    for (const std::string& field : m_message)
        holding += field.capacity();
    return holding;
}

} // namespace launcher
