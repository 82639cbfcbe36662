#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace test {

namespace fs = std::filesystem;

// The bytes of a file; empty when there is none.
std::string ReadFile(const fs::path& path);

// Creates or replaces a file, with the folders that lead to it.
void WriteFile(const fs::path& path, std::string_view bytes);

// How many entries a folder has, for example "/proc/self/fd".
int CountEntries(const fs::path& folder);

// A new folder that goes away with all it holds.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const fs::path& Path() const { return m_path; }
    fs::path operator/(const fs::path& relative) const { return m_path / relative; }

private:
    fs::path m_path;
};

} // namespace test
