#include "Rendezvous.h"

#include "Check.h"
#include "system/Folders.h"

#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

namespace launcher {
namespace {

namespace fs = std::filesystem;

Descriptor OpenPrivateFolder()
{
    const fs::path path = kzfoundation::system::HomeFolder() + "/Library/Caches/Orvel/QEXServiceManager4/events";
    fs::create_directories(path.parent_path());
    mkdir(path.c_str(), S_IRWXU);
    Descriptor folder(Check(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC), path.c_str()));

    struct stat status;
    Check(fstat(folder.Get(), &status), path.c_str());
    if (status.st_uid != geteuid())
        throw std::runtime_error(path.string() + " belongs to another user");
    Check(fchmod(folder.Get(), S_IRWXU), path.c_str());
    return folder;
}

Descriptor MakeSocket()
{
    return Descriptor(Check(socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0), "socket"));
}

// `call` is bind or connect.
int CallWithAddress(int (*call)(int, const sockaddr*, socklen_t), int socket, const std::string& path)
{
    sockaddr_un address{.sun_family = AF_UNIX};
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    return call(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address);
}

} // namespace

Rendezvous::Rendezvous()
    : m_folder(OpenPrivateFolder()),
      m_listener(MakeSocket()),
      m_name(std::to_string(getpid()) + "-" + std::to_string(std::random_device()()))
{
    // Hidden until it listens, or another process would take it for the socket of a dead one.
    const std::string hidden = PathOf("." + m_name);
    Check(CallWithAddress(bind, m_listener.Get(), hidden), "bind");
    Check(listen(m_listener.Get(), SOMAXCONN), "listen");
    Check(rename(hidden.c_str(), PathOf(m_name).c_str()), "rename");
}

Rendezvous::~Rendezvous()
{
    unlinkat(m_folder.Get(), m_name.c_str(), 0);
}

std::vector<std::string> Rendezvous::Members() const
{
    std::vector<std::string> members;
    for (const fs::directory_entry& entry : fs::directory_iterator(PathOf(""))) {
        if (std::string name = entry.path().filename(); !name.starts_with('.'))
            members.push_back(std::move(name));
    }
    return members;
}

std::optional<Descriptor> Rendezvous::Connect(const std::string& member) const
{
    Descriptor socket = MakeSocket();
    if (CallWithAddress(connect, socket.Get(), PathOf(member)) == 0)
        return socket;
    if (errno == ECONNREFUSED)
        unlinkat(m_folder.Get(), member.c_str(), 0);
    return std::nullopt;
}

// The address of a socket has room for about a hundred bytes, which the path of a home folder may exceed.
std::string Rendezvous::PathOf(const std::string& name) const
{
    return "/proc/self/fd/" + std::to_string(m_folder.Get()) + "/" + name;
}

} // namespace launcher
