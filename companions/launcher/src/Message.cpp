#include "Message.h"

#include <algorithm>
#include <utility>

namespace launcher {
namespace {

// Grows a text by an eighth at a time rather than doubling it, so that the memory it takes stays close to what it holds
// and a total of what senders hold is a total of what they sent.
void Append(std::string& field, std::string_view piece)
{
    if (field.size() + piece.size() > field.capacity()) {
        std::string grown;
        grown.reserve(field.size() + std::max(piece.size(), field.size() / 8));
        grown.append(field);
        field = std::move(grown);
    }
    field.append(piece);
}

} // namespace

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
        Append(m_message[m_field], piece);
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
    if (!IsUnfinished())
        return holding;
    for (const std::string& field : m_message)
        holding += field.capacity();
    return holding;
}

} // namespace launcher
