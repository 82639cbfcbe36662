#include "LinkSocket.h"

#include "platform/SocketFolder.h"

#include <cstdlib>

namespace platform::link {
namespace {

std::optional<SocketFolder> OpenFolder()
{
    const char* const parents[] = {secure_getenv("XDG_RUNTIME_DIR"), secure_getenv("TMPDIR"), "/tmp"};
    const std::string name = "/harbex-" + std::to_string(geteuid());
    for (const char* parent : parents) {
        if (auto folder = parent && *parent == '/' ? SocketFolder::Open(parent + name) : std::nullopt)
            return folder;
    }
    return std::nullopt;
}

Descriptor MakeSocket(int flags = 0)
{
    return Descriptor(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | flags, 0));
}

bool LeadsTo(const Descriptor& connection, pid_t peer)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    return getsockopt(connection.Get(), SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 && credentials.pid == peer;
}

} // namespace

Descriptor Listen(const std::string& name)
{
    const std::optional<SocketFolder> folder = OpenFolder();
    Descriptor listener = MakeSocket();
    if (!folder || folder->Bind(listener, name) != 0)
        return Descriptor();
    if (listen(listener.Get(), SOMAXCONN) == 0)
        return listener;
    folder->Remove(name);
    return Descriptor();
}

Descriptor Accept(const Descriptor& listener, pid_t peer)
{
    for (;;) {
        Descriptor connection(accept4(listener.Get(), nullptr, nullptr, SOCK_CLOEXEC));
        if (connection ? LeadsTo(connection, peer) : errno != EINTR && errno != ECONNABORTED)
            return connection;
    }
}

Descriptor Connect(const std::string& name, pid_t peer)
{
    const std::optional<SocketFolder> folder = OpenFolder();
    Descriptor connection = MakeSocket(SOCK_NONBLOCK);
    const bool isConnected = folder && folder->Connect(connection, name) == 0;
    return isConnected && LeadsTo(connection, peer) ? std::move(connection) : Descriptor();
}

void RemoveName(const std::string& name)
{
    if (const std::optional<SocketFolder> folder = OpenFolder())
        folder->Remove(name);
}

} // namespace platform::link
