/*
 * Reads, creates and copies files, works out paths, and manages temporary folders. File wraps a
 * descriptor; ReadInPieces and CreateFile build on it and carry all reading and writing here. New
 * files are created exclusively, so nothing existing is overwritten, and a half-written one is
 * removed again. Most failures come back as false or an empty result, while the TempDirectory
 * constructor throws.
 */
#include "Files.h"

#include "Failure.h"
#include "Shell.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace QVKSignLibInternal {

namespace {

class File {
public:
    File(const fs::path& path, int flags, mode_t mode = 0)
        : m_descriptor(open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY, mode))
    {
    }
    ~File() { Close(); }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool IsRegular() const
    {
        struct stat status;
        return m_descriptor >= 0 && fstat(m_descriptor, &status) == 0 && S_ISREG(status.st_mode);
    }

    ssize_t Read(char* buffer, size_t size) { return TEMP_FAILURE_RETRY(read(m_descriptor, buffer, size)); }

    bool Write(std::string_view bytes)
    {
        // write may take fewer bytes than offered, so the rest is offered again.
        while (!bytes.empty()) {
            const ssize_t count = TEMP_FAILURE_RETRY(write(m_descriptor, bytes.data(), bytes.size()));
            if (count <= 0)
                return false;
            bytes.remove_prefix(count);
        }
        return true;
    }

    // Resets the descriptor before closing it, so the destructor does not close it twice. A second
    // call answers false.
    bool Close() { return m_descriptor >= 0 && close(std::exchange(m_descriptor, -1)) == 0; }

private:
    int m_descriptor;
};

bool CreateFile(const fs::path& path, mode_t mode, const std::function<bool(File&)>& fill)
{
    File file(path, O_WRONLY | O_CREAT | O_EXCL, mode);
    // When the name is taken, open fails and this returns before the unlink below, which would
    // delete somebody else's file.
    if (!file.IsRegular())
        return false;
    // Some file systems report a failed write only on closing, so the file counts as written only
    // when Close succeeds as well.
    if (fill(file) && file.Close())
        return true;
    unlink(path.c_str());
    return false;
}

bool IsRegularFile(const fs::path& path)
{
    boost::system::error_code error;
    return fs::is_regular_file(path, error);
}

// With HOME=/home/u, "~/a" becomes "/home/u/a". Without HOME the result is empty, which the caller
// treats as no path.
fs::path ExpandHome(const char* argument)
{
    if (argument[0] != '~')
        return argument;
    const char* home = getenv("HOME");
    return home ? std::string(home) + (argument + 1) : "";
}

} // namespace

fs::path argumentPathToCanonical(const char* argument)
try {
    const fs::path given = argument ? ExpandHome(argument) : "";
    if (given.empty())
        return {};
    const fs::path path = given.is_absolute() ? given : fs::current_path() / given;
    // Only the folder is resolved. The last component may not exist yet, as with an output file,
    // and if it is a link it stays one.
    return fs::exists(path.parent_path()) ? fs::canonical(path.parent_path(), "/") / path.filename() : path;
} catch (const fs::filesystem_error& error) {
    debugError(error.what());
    return {};
}

// Removes "." and "..", so "a/b/../c" becomes "a/c". If a/b is a link, ".." stays, because it then
// means the parent of the link's target. A further ".." after one that stayed is kept too.
fs::path resolvePath(const fs::path& path)
{
    fs::path result;
    for (const fs::path& component : path) {
        if (component == ".." && !fs::is_symlink(result) && result.filename() != "..")
            result = result.parent_path();
        else if (component != ".")
            result /= component;
    }
    return result;
}

std::optional<fs::path> relativePath(const fs::path& path, const fs::path& base)
{
    // Compares whole components: "/a/bc" is not below "/a/b", while "/a/b/c" gives "c". Equal
    // paths give an empty path, not nothing. Links are not followed.
    auto [rest, unmatched] = std::mismatch(path.begin(), path.end(), base.begin(), base.end());
    if (unmatched != base.end())
        return std::nullopt;
    fs::path relative;
    for (; rest != path.end(); ++rest)
        relative /= *rest;
    return relative;
}

std::optional<fs::path> RegularFileInside(const fs::path& path, const fs::path& root)
{
    boost::system::error_code error;
    // Links are resolved before the comparison, so a link inside that points outside is refused.
    // `root` must itself be canonical, or nothing would match it.
    const fs::path real = fs::canonical(path, root, error);
    if (error || !relativePath(real, root) || !IsRegularFile(real))
        return std::nullopt;
    return real;
}

bool Exists(const fs::path& path)
{
    boost::system::error_code error;
    return fs::exists(path, error);
}

bool IsFolder(const fs::path& path)
{
    boost::system::error_code error;
    return fs::is_directory(path, error);
}

// False can also come after `consume` has taken some pieces, when a later read fails or `consume`
// stops. What was gathered until then is incomplete.
bool ReadInPieces(const fs::path& path, const std::function<bool(std::string_view)>& consume)
{
    // Opening a device can have effects, and opening a pipe can wait for ever, even if it is swapped in just now.
    if (!IsRegularFile(path))
        return false;
    File file(path, O_RDONLY | O_NONBLOCK);
    if (!file.IsRegular())
        return false;

    char buffer[32 << 10];
    ssize_t count;
    while ((count = file.Read(buffer, sizeof buffer)) > 0) {
        if (!consume({buffer, static_cast<size_t>(count)}))
            return false;
    }
    return count == 0;
}

std::optional<std::string> ReadWholeFile(const fs::path& path)
{
    std::string bytes;
    // The size is checked after each piece, so an oversized file is given up at most one buffer
    // past the limit.
    if (!ReadInPieces(path, [&](std::string_view piece) { return bytes.append(piece).size() <= kMaxWholeFileSize; }))
        return std::nullopt;
    return bytes;
}

bool WriteNewFile(const fs::path& path, std::string_view bytes, mode_t mode)
{
    return CreateFile(path, mode, [&](File& file) { return file.Write(bytes); });
}

bool CopyToNewFile(const fs::path& source, const fs::path& path)
{
    // Copies the bytes alone. The permissions are those of a new file, 0666 less the umask.
    return CreateFile(path, 0666, [&](File& file) {
        return ReadInPieces(source, [&](std::string_view piece) { return file.Write(piece); });
    });
}

TempDirectory::TempDirectory() : m_path(RequireValue(createTempDirectory(), QVKSIGN_ERROR_TEMP_DIR)) {}

// For callers that handle the failure themselves, where the constructor would throw.
std::optional<TempDirectory> TempDirectory::Make()
{
    std::optional<fs::path> path = createTempDirectory();
    return path ? std::optional(TempDirectory(std::move(*path))) : std::nullopt;
}

TempDirectory::~TempDirectory()
{
    // A folder that was moved away is removed by its new owner.
    if (!m_path.empty())
        removeTempDirectory(m_path);
}

std::optional<fs::path> TempDirectory::createTempDirectory()
{
    char path[] = "/tmp/qvksignXXXXXXXXXXXXXXXX";
    if (!mkdtemp(path))
        return std::nullopt;
    debugMessage(std::string("TEMP DIRECTORY: ") + path);
    // /tmp can itself be a link. The canonical form lets relativePath match real paths against
    // this folder.
    return fs::canonical(path, "/");
}

void TempDirectory::removeTempDirectory(const fs::path& path)
{
    boost::system::error_code error;
    fs::remove_all(path, error);
    if (!error)
        return;

    // An archive can hold folders that even their owner may not enter.
    debugError("Failed to remove temporary directory: " + error.message());
    const std::string quoted = QuoteForShell(path.string());
    // The semicolon lets rm run even if chmod fails on some entry.
    if (!Succeeds("chmod -R u+rwx " + quoted + "; rm -rf " + quoted))
        debugError("Failed to delete: " + path.string());
}

} // namespace QVKSignLibInternal
