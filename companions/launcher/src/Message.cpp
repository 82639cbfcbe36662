#include "Message.h"

#include <algorithm>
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
            m_pieces = {};
            break;
        }
        bytes.remove_prefix(piece.size() + ends);
        if (!ends) {
            Keep(piece);
        } else if (m_message[m_field] = Join(piece); ++m_field == kFieldCount) {
            complete.push_back(std::exchange(m_message, {}));
            m_field = m_size = 0;
        }
    }
    return complete;
}

size_t Decoder::Holding() const
{
    size_t holding = m_pieces.size() * (sizeof(std::string) + kPiece);
    for (const std::string& field : m_message)
        holding += field.capacity();
    return IsUnfinished() ? holding : 0;
}

void Decoder::Keep(std::string_view piece)
{
    while (!piece.empty()) {
        if (m_pieces.empty() || m_pieces.back().size() == kPiece)
            m_pieces.emplace_back().reserve(kPiece);
        std::string& last = m_pieces.back();
        const size_t taken = std::min(piece.size(), kPiece - last.size());
        last.append(piece.substr(0, taken));
        piece.remove_prefix(taken);
    }
}

std::string Decoder::Join(std::string_view last)
{
    size_t size = last.size();
    for (const std::string& piece : m_pieces)
        size += piece.size();
    std::string field;
    field.reserve(size);
    // Each piece goes as soon as it is copied, so that the field is not held twice over.
    for (; !m_pieces.empty(); m_pieces.pop_front())
        field.append(m_pieces.front());
    field.append(last);
    return field;
}

} // namespace launcher
