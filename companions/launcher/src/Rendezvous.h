#pragma once

#include "platform/SocketFolder.h"

#include <optional>
#include <string>
#include <vector>

namespace launcher {

using platform::Descriptor;

// Where processes find each other: a folder that only the user can enter, with one listening socket for each.
// This process is a member for as long as the object lives. No socket made here ever blocks.
class Rendezvous {
public:
    Rendezvous();
    ~Rendezvous();

    int Listener() const { return m_listener.Get(); }

    // This process first, and then every other socket in the folder, whatever else the folder holds.
    std::vector<std::string> Members() const;

    // Nothing when the member cannot be reached, with the reason in errno: EAGAIN for one that takes no connections.
    // The socket of one that has died is cleared away.
    std::optional<Descriptor> Connect(const std::string& member) const;

private:
    platform::SocketFolder m_folder;
    Descriptor m_listener;
    std::string m_name;
};

} // namespace launcher
