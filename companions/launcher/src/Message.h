#pragma once

#include <array>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace launcher {

// An event on its way between processes. On the wire each field is followed by a zero byte.
enum Field { kType, kScope, kAppId, kExtensionId, kData, kFieldCount };
using Message = std::array<std::string, kFieldCount>;

// The most bytes that a message takes on the wire. No sender sends a larger one.
inline constexpr size_t kLargestMessage = 64 << 20;

std::string Encode(const Message& message);

// Puts messages together again from a stream, wherever it was cut.
class Decoder {
public:
    Decoder() = default;
    explicit Decoder(size_t largestMessage) : m_largestMessage(largestMessage) {}

    // The messages that `bytes` complete. Once the stream is broken, nothing more.
    std::vector<Message> Feed(std::string_view bytes);
    // Whether the stream ran on past the largest message without completing it, as no sender's does. What is kept of
    // that message is let go.
    bool IsBroken() const { return m_isBroken; }
    // Whether part of a message has come and the rest has not.
    bool IsUnfinished() const { return m_size > 0; }
    // The memory that the unfinished message takes.
    size_t Holding() const;

private:
    // What has come of a field is kept in pieces of one size, so that the memory it takes stays close to what it holds
    // and is used again, and the field is copied only once more, when it is complete.
    static constexpr size_t kPiece = 64 << 10;

    void Keep(std::string_view piece);
    std::string Join(std::string_view last);

    size_t m_largestMessage = kLargestMessage;
    Message m_message;
    std::deque<std::string> m_pieces;
    size_t m_field = 0;
    // Of the message so far, with its separators.
    size_t m_size = 0;
    bool m_isBroken = false;
};

} // namespace launcher
