#pragma once

#include "platform/Descriptor.h"
#include "platform/LinkValue.h"

#include <functional>
#include <memory>
#include <optional>

namespace platform::link {

struct Message {
    enum class Kind { Call, Answer, Failure };

    Kind kind;
    // Chosen by the caller, never 0, and repeated in the answer or failure.
    uint32_t serial;
    // The method of a call.
    std::string method;
    // A failure carries its reason. Absent when what arrived was not a list of link values.
    std::optional<LinkValues> values;
    // Of a message that arrived without its values because they were more than a link carries: their size.
    size_t leftOutSize = 0;
    // Whether its values came in parts, as large ones do.
    bool isLarge = false;
};

// What became of a message that was sent.
enum class Sent { Whole, InParts, LeftOut };

// The most that the values of one message may take, in either direction: what D-Bus carries, less room for the
// header.
inline constexpr size_t kMaxValuesSize = (size_t(1) << 27) - (size_t(1) << 12);

// Messages over a connected socket, as peer-to-peer D-Bus. Sending never waits for the other process.
class Connection {
public:
    // Called on another thread, possibly once more while the connection is being destroyed.
    using Receiver = std::function<void(Message)>;

    // Null on failure.
    static std::unique_ptr<Connection> Open(Descriptor socket, Receiver receiver);

    virtual ~Connection() = default;

    virtual bool IsClosed() const = 0;
    // Values larger than kMaxValuesSize are left out, and only their size is sent.
    virtual Sent Send(const Message& message) = 0;
    virtual void Flush() = 0;
};

} // namespace platform::link
