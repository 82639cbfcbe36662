#include "Rendezvous.h"

#include "Check.h"
#include "system/Folders.h"

#include <filesystem>
#include <random>

namespace launcher {
namespace {

namespace fs = std::filesystem;

platform::SocketFolder OpenFolder()
{
    const fs::path path = kzfoundation::system::HomeFolder() + "/Library/Caches/Orvel/QEXServiceManager4/events";
    fs::create_directories(path.parent_path());
    std::optional<platform::SocketFolder> folder = platform::SocketFolder::Open(path);
    if (!folder)
        throw std::system_error(errno, std::generic_category(), path.c_str());
    return std::move(*folder);
}

Descriptor MakeSocket()
{
    return Descriptor(Check(socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0), "socket"));
}

} // namespace

Rendezvous::Rendezvous()
    : m_folder(OpenFolder()),
      m_listener(MakeSocket()),
      m_name(std::to_string(getpid()) + "-" + std::to_string(std::random_device()()))
{
    // Hidden until it listens, or another process would take it for the socket of a dead one.
    const std::string hidden = "." + m_name;
    Check(m_folder.Bind(m_listener, hidden), "bind");
    Check(listen(m_listener.Get(), SOMAXCONN), "listen");
    Check(rename(m_folder.PathOf(hidden).c_str(), m_folder.PathOf(m_name).c_str()), "rename");
}

Rendezvous::~Rendezvous()
{
    m_folder.Remove(m_name);
}

std::vector<std::string> Rendezvous::Members() const
{
    std::vector<std::string> members{m_name};
    for (const fs::directory_entry& entry : fs::directory_iterator(m_folder.PathOf(""))) {
        std::error_code error;
        if (std::string name = entry.path().filename();
            !name.starts_with('.') && name != m_name && entry.is_socket(error))
            members.push_back(std::move(name));
    }
    return members;
}

std::optional<Descriptor> Rendezvous::Connect(const std::string& member) const
{
    Descriptor socket = MakeSocket();
    if (m_folder.Connect(socket, member) == 0)
        return socket;
    const int reason = errno;
    if (reason == ECONNREFUSED)
        m_folder.Remove(member);
    errno = reason;
    return std::nullopt;
}

} // namespace launcher
