/*
 * Reads and writes whole files, takes counts from the system, and keeps temporary folders and
 * growing files for tests. A FileGrower sets its watch in the constructor, waits for an open and
 * then appends in a thread of its own, until Stop raises a flag and joins it. The two threads
 * share only the atomics and members that stay unchanged once the thread runs.
 */
#include "support/Files.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/inotify.h>
#include <system_error>
#include <unistd.h>

namespace test {

namespace {

// A test may have shut the owner out of some folders, which must not keep them from going.
void OpenUp(const fs::path& folder)
{
    std::error_code ignored;
    // Has to come before the listing, since a folder without read permission cannot be listed.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (const auto& entry : fs::directory_iterator(folder, ignored)) {
        // is_directory follows links, so without the second check this could change folders
        // outside the tree.
        if (entry.is_directory(ignored) && !entry.is_symlink(ignored))
            OpenUp(entry.path());
    }
}

} // namespace

std::string ReadFile(const fs::path& path)
{
    std::ostringstream bytes;
    // A file that cannot be opened inserts nothing, which leaves the result empty.
    bytes << std::ifstream(path, std::ios::binary).rdbuf();
    return bytes.str();
}

void WriteFile(const fs::path& path, std::string_view bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    // The flush brings out a failed write here; the destructor would swallow it.
    if (!(file << bytes << std::flush))
        throw std::runtime_error("cannot write " + path.string());
}

int CountEntries(const fs::path& folder)
{
    // For "/proc/self/fd" the count includes the descriptor that the iterator itself has open.
    return static_cast<int>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

int64_t BytesReadSoFar()
{
    std::ifstream io("/proc/self/io");
    for (std::string name; io >> name;) {
        int64_t count = 0;
        io >> count;
        if (name == "rchar:")
            return count;
    }
    throw std::runtime_error("/proc/self/io has no rchar");
}

FileGrower::FileGrower(const fs::path& path, std::string chunk, int64_t most) : m_chunk(std::move(chunk)), m_most(most)
{
    // The watch is in place before the constructor returns, so an open right afterwards is queued
    // even if the thread is not polling yet.
    const int watch = inotify_init1(IN_CLOEXEC);
    if (watch < 0 || inotify_add_watch(watch, path.c_str(), IN_OPEN) < 0)
        throw std::system_error(errno, std::generic_category(), "inotify " + path.string());
    m_thread = std::thread([this, path, watch] { Grow(path, watch); });
}

int64_t FileGrower::Stop()
{
    m_stop = true;
    // After the first call the thread is no longer joinable, so the destructor may call this
    // again.
    if (m_thread.joinable())
        m_thread.join();
    return m_added;
}

void FileGrower::Grow(const fs::path& path, int watch)
{
    // Waits in short steps, so that a reader that never comes does not keep the test from ending.
    pollfd ready{watch, POLLIN, 0};
    while (!m_stop && poll(&ready, 1, 10) == 0) {
    }
    close(watch);
    const int file = open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    // The bound is checked before each write: chunks of 4 bytes with a bound of 10 add 12.
    while (!m_stop && m_added < m_most && write(file, m_chunk.data(), m_chunk.size()) > 0)
        m_added += static_cast<int64_t>(m_chunk.size());
    close(file);
}

TempFolder::TempFolder()
{
    // mkdtemp replaces the six X in place, so the pattern has to be a writable string that ends in
    // them.
    std::string pattern = fs::temp_directory_path() / "harbex-XXXXXX";
    if (!mkdtemp(pattern.data()))
        throw std::system_error(errno, std::generic_category(), "mkdtemp");
    m_path = fs::canonical(pattern);
}

TempFolder::~TempFolder()
{
    std::error_code error;
    // Permissions are touched only after a first failure, and errors are dropped because a
    // destructor must not throw.
    if (fs::remove_all(m_path, error) == static_cast<std::uintmax_t>(-1)) {
        OpenUp(m_path);
        fs::remove_all(m_path, error);
    }
}

} // namespace test
