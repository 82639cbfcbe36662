#pragma once

#include "platform/Descriptor.h"
#include "platform/LinkValue.h"

#include <functional>
#include <memory>
#include <optional>

struct _GDBusConnection;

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

    Connection(Descriptor socket, _GDBusConnection* connection) : m_socket(std::move(socket)), m_connection(connection)
    {
    }
    ~Connection();

    bool IsClosed() const;
    void Send(const Message& message);
    void Flush();

private:
    struct Unref {
        void operator()(_GDBusConnection* connection) const;
    };

    Descriptor m_socket;
    std::unique_ptr<_GDBusConnection, Unref> m_connection;
};

} // namespace platform::link
