#pragma once

#include <boost/filesystem/operations.hpp>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>

namespace QVKSignLibInternal {

namespace fs = boost::filesystem;

// Expands "~", makes the path absolute and resolves its folder, but never its last component. An argument that can
// name nothing gives the empty path, at which nothing exists and nothing can be made.
fs::path argumentPathToCanonical(const char* argument);

// Folds "." and "..", except a ".." that follows a link.
fs::path resolvePath(const fs::path& path);
// Both paths are canonical. Nothing when `path` is neither `base` nor below it.
std::optional<fs::path> relativePath(const fs::path& path, const fs::path& base);
// The canonical form of `path`, when that is a regular file below the canonical folder `root`.
std::optional<fs::path> RegularFileInside(const fs::path& path, const fs::path& root);

// These follow links, and answer false for a path that cannot be examined.
bool Exists(const fs::path& path);
bool IsFolder(const fs::path& path);

// Hands over a regular file in pieces until `consume` answers false. True when all of it was consumed.
bool ReadInPieces(const fs::path& path, const std::function<bool(std::string_view)>& consume);
// For signature files, certificates and the like: a file of more than kMaxWholeFileSize bytes counts as unreadable.
std::optional<std::string> ReadWholeFile(const fs::path& path);
inline constexpr size_t kMaxWholeFileSize = 64 << 20;

// These never replace or follow what is at the path, and leave nothing there when they answer false.
[[nodiscard]] bool WriteNewFile(const fs::path& path, std::string_view bytes, mode_t mode = 0666);
[[nodiscard]] bool CopyToNewFile(const fs::path& source, const fs::path& path);

// A new private folder that goes away with all it holds.
class TempDirectory {
public:
    // Ends the work with QVKSIGN_ERROR_TEMP_DIR when no folder can be made.
    TempDirectory();
    // Nothing when no folder can be made, for a step that fails with a status of its own.
    static std::optional<TempDirectory> Make();

    TempDirectory(TempDirectory&& other) noexcept : m_path(std::exchange(other.m_path, {})) {}
    ~TempDirectory();
    TempDirectory& operator=(TempDirectory&&) = delete;

    const fs::path& Path() const { return m_path; }
    fs::path operator/(const fs::path& relative) const { return m_path / relative; }

private:
    explicit TempDirectory(fs::path path) : m_path(std::move(path)) {}

    static std::optional<fs::path> createTempDirectory();
    static void removeTempDirectory(const fs::path& path);

    fs::path m_path;
};

} // namespace QVKSignLibInternal
