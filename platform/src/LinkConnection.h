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
};

// Messages over a connected socket, as peer-to-peer D-Bus. Sending never waits for the other process.
class Connection {
public:
    // Called on another thread, possibly once more while the connection is being destroyed.
    using Receiver = std::function<void(Message)>;

    // Null on failure.
    static std::unique_ptr<Connection> Open(Descriptor socket, Receiver receiver);

    virtual ~Connection() = default;

    virtual bool IsClosed() const = 0;
    virtual void Send(const Message& message) = 0;
    virtual void Flush() = 0;
};

} // namespace platform::link
