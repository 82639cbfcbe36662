#include "Rendezvous.h"

#include "Check.h"
#include "system/Folders.h"

#include <filesystem>
#include <random>
#include <sys/inotify.h>
#include <sys/stat.h>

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

// Reading a crowded folder costs far more than sending an event, so it is read again only once it may have changed.
// The kernel stamps a change with a coarse clock: one made within the same tick as an earlier one, just after the
// folder was read, would leave the time as it was. A time close to now is therefore taken as unsettled.
const std::vector<std::string>& Rendezvous::Members() const
{
    using namespace std::chrono;
    constexpr milliseconds kUnsettled{50};
    struct stat status {};
    const nanoseconds changedAt = stat(m_folder.PathOf("").c_str(), &status) == 0
                                      ? seconds(status.st_mtim.tv_sec) + nanoseconds(status.st_mtim.tv_nsec)
                                      : nanoseconds(-1);
    if (m_listing.isSettled && changedAt == m_listing.changedAt && changedAt.count() >= 0)
        return m_listing.members;

    Listing listing{{m_name}, changedAt, system_clock::now().time_since_epoch() - changedAt > kUnsettled};
    for (const fs::directory_entry& entry : fs::directory_iterator(m_folder.PathOf(""))) {
        std::error_code error;
        if (std::string name = entry.path().filename();
            !name.starts_with('.') && name != m_name && entry.is_socket(error))
            listing.members.push_back(std::move(name));
    }
    m_listing = std::move(listing);
    return m_listing.members;
}

std::optional<Descriptor> Rendezvous::Connect(const std::string& member) const
{
    Descriptor socket = MakeSocket();
    if (m_folder.Connect(socket, member) == 0)
        return socket;
    const int reason = errno;
    // A file of another kind refuses too, and is left alone.
    struct stat status {};
    if (reason == ECONNREFUSED && lstat(m_folder.PathOf(member).c_str(), &status) == 0 && S_ISSOCK(status.st_mode))
        m_folder.Remove(member);
    errno = reason;
    return std::nullopt;
}

int Rendezvous::Watch()
{
    m_watch = Descriptor(inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    // A member's socket comes under a hidden name and is renamed once it listens. Whatever else is made in the folder
    // is no member, and is met only when the folder is listed.
    if (m_watch && inotify_add_watch(m_watch.Get(), m_folder.PathOf("").c_str(), IN_MOVED_TO) < 0)
        m_watch = Descriptor();
    return m_watch.Get();
}

std::optional<std::vector<std::string>> Rendezvous::Arrivals()
{
    std::vector<std::string> names;
    alignas(inotify_event) char buffer[16 * 1024];
    for (ssize_t count; (count = read(m_watch.Get(), buffer, sizeof buffer)) > 0;) {
        for (const char* at = buffer; at < buffer + count;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            if (event->mask & IN_Q_OVERFLOW)
                return std::nullopt;
            if (const std::string name(event->len ? event->name : ""); !name.empty() && !name.starts_with('.'))
                names.push_back(name);
            at += sizeof(inotify_event) + event->len;
        }
    }
    return names;
}

} // namespace launcher
