#pragma once

#include "platform/Descriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

namespace platform {

// A folder of Unix sockets that only the user can enter. Failures leave their reason in errno. All of it is in this
// header, so that a companion can use it without linking the toolkit.
class SocketFolder {
public:
    // Makes the folder if it is missing, but not its parent. Nothing for a link, or for a folder of another user.
    static std::optional<SocketFolder> Open(const std::string& path)
    {
        mkdir(path.c_str(), S_IRWXU);
        Descriptor folder(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        struct stat status {};
        if (!folder || fstat(folder.Get(), &status) != 0)
            return std::nullopt;
        if (status.st_uid != geteuid())
            errno = EACCES;
        else if (fchmod(folder.Get(), S_IRWXU) == 0)
            return SocketFolder(std::move(folder));
        return std::nullopt;
    }

    // Leads through the open folder, so that it fits into a socket's address however long the folder's own path is,
    // and cannot be redirected after the folder was checked.
    std::string PathOf(const std::string& name) const
    {
        return "/proc/self/fd/" + std::to_string(m_folder.Get()) + "/" + name;
    }

    // Both answer 0 or -1, as the system calls do.
    int Bind(const Descriptor& socket, const std::string& name) const { return Attach(bind, socket, name); }
    int Connect(const Descriptor& socket, const std::string& name) const { return Attach(connect, socket, name); }

    void Remove(const std::string& name) const { unlinkat(m_folder.Get(), name.c_str(), 0); }

private:
    explicit SocketFolder(Descriptor folder) : m_folder(std::move(folder)) {}

    int Attach(int (*call)(int, const sockaddr*, socklen_t), const Descriptor& socket, const std::string& name) const
    {
        const std::string path = PathOf(name);
        sockaddr_un address{.sun_family = AF_UNIX};
        if (path.size() >= sizeof address.sun_path || name.find('/') != std::string::npos) {
            errno = EINVAL;
            return -1;
        }
        path.copy(address.sun_path, path.size());
        return call(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
    }

    Descriptor m_folder;
};

} // namespace platform
