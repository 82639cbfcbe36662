#include "LinkSocket.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

namespace platform::link {
namespace {

Descriptor OpenPrivateFolderIn(const std::string& parent)
{
    const std::string path = parent + "/harbex-" + std::to_string(geteuid());
    mkdir(path.c_str(), S_IRWXU);
    Descriptor folder(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat status {};
    const bool isPrivate = folder && fstat(folder.Get(), &status) == 0 && status.st_uid == geteuid() &&
                           (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
    return isPrivate ? std::move(folder) : Descriptor();
}

Descriptor OpenPrivateFolder()
{
    for (const char* variable : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
        const char* parent = secure_getenv(variable);
        if (Descriptor folder = parent && *parent == '/' ? OpenPrivateFolderIn(parent) : Descriptor())
            return folder;
    }
    return OpenPrivateFolderIn("/tmp");
}

// Binds or connects a new socket. The address leads through the open folder, which keeps it short and cannot
// be redirected after the folder was checked.
Descriptor OpenSocket(const std::string& name, int flags, int (*attach)(int, const sockaddr*, socklen_t))
{
    const Descriptor folder = OpenPrivateFolder();
    const std::string path = "/proc/self/fd/" + std::to_string(folder.Get()) + "/" + name;
    sockaddr_un address{.sun_family = AF_UNIX};
    if (!folder || path.size() >= sizeof address.sun_path || name.find('/') != std::string::npos)
        return Descriptor();
    path.copy(address.sun_path, path.size());

    Descriptor result(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | flags, 0));
    const bool isAttached = result && attach(result.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    return isAttached ? std::move(result) : Descriptor();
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
    Descriptor listener = OpenSocket(name, 0, bind);
    if (!listener || listen(listener.Get(), SOMAXCONN) == 0)
        return listener;
    RemoveName(name);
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
    Descriptor connection = OpenSocket(name, SOCK_NONBLOCK, connect);
    return connection && LeadsTo(connection, peer) ? std::move(connection) : Descriptor();
}

void RemoveName(const std::string& name)
{
    if (const Descriptor folder = OpenPrivateFolder())
        unlinkat(folder.Get(), name.c_str(), 0);
}

} // namespace platform::link
