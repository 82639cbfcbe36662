#include "support/Files.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace test {

namespace {

// A test may have shut the owner out of some folders, which must not keep them from going.
void OpenUp(const fs::path& folder)
{
    std::error_code ignored;
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (const auto& entry : fs::directory_iterator(folder, ignored)) {
        if (entry.is_directory(ignored) && !entry.is_symlink(ignored))
            OpenUp(entry.path());
    }
}

} // namespace

std::string ReadFile(const fs::path& path)
{
    std::ostringstream bytes;
    bytes << std::ifstream(path, std::ios::binary).rdbuf();
    return bytes.str();
}

void WriteFile(const fs::path& path, std::string_view bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    if (!(file << bytes << std::flush))
        throw std::runtime_error("cannot write " + path.string());
}

int CountEntries(const fs::path& folder)
{
    return static_cast<int>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TempFolder::TempFolder()
{
    std::string pattern = fs::temp_directory_path() / "harbex-XXXXXX";
    if (!mkdtemp(pattern.data()))
        throw std::system_error(errno, std::generic_category(), "mkdtemp");
    m_path = fs::canonical(pattern);
}

TempFolder::~TempFolder()
{
    std::error_code error;
    if (fs::remove_all(m_path, error) == static_cast<std::uintmax_t>(-1)) {
        OpenUp(m_path);
        fs::remove_all(m_path, error);
    }
}

} // namespace test
