#pragma once

#include "platform/SocketFolder.h"

#include <chrono>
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
    // This process's own name among the members.
    const std::string& Name() const { return m_name; }

    // This process first, and then every other socket in the folder, whatever else the folder holds. Valid until the
    // next call.
    const std::vector<std::string>& Members() const;

    // Nothing when the member cannot be reached, with the reason in errno: EAGAIN for one that takes no connections.
    // The socket of one that has died is cleared away.
    std::optional<Descriptor> Connect(const std::string& member) const;

    // Begins to note the members that arrive. Its descriptor is readable once one has; none when the system gives no
    // watch, and then the folder is to be listed again from time to time.
    int Watch();
    // The names that have arrived since last asked, or nothing when too many came to tell them apart and the folder is
    // to be listed again.
    std::optional<std::vector<std::string>> Arrivals();

private:
    // The folder as it was last read, kept while it has not changed since.
    struct Listing {
        std::vector<std::string> members;
        std::chrono::nanoseconds changedAt{-1};
        // Whether the folder's time of change was old enough, when it was read, that a later change shows in it.
        bool isSettled = false;
    };

    platform::SocketFolder m_folder;
    Descriptor m_listener;
    std::string m_name;
    mutable Listing m_listing;
    Descriptor m_watch;
};

} // namespace launcher
