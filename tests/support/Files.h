#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>

namespace test {

namespace fs = std::filesystem;

// The bytes of a file; empty when there is none.
std::string ReadFile(const fs::path& path);

// Creates or replaces a file, with the folders that lead to it.
void WriteFile(const fs::path& path, std::string_view bytes);

// How many entries a folder has, for example "/proc/self/fd".
int CountEntries(const fs::path& folder);

// How many bytes this process has read from files, pipes and sockets so far.
int64_t BytesReadSoFar();

// Appends `chunk` to a file again and again, from the first time anyone opens it until it is told to stop or has
// added `most` bytes, as another process may while a reader is at it. A reader that takes the whole file in one read
// would be done before the first chunk, were it to start with the reading.
class FileGrower {
public:
    FileGrower(const fs::path& path, std::string chunk, int64_t most);
    ~FileGrower() { Stop(); }
    FileGrower(const FileGrower&) = delete;
    FileGrower& operator=(const FileGrower&) = delete;

    // Answers how many bytes were added in all.
    int64_t Stop();

private:
    void Grow(const fs::path& path, int watch);

    std::string m_chunk;
    int64_t m_most;
    std::atomic<bool> m_stop = false;
    std::atomic<int64_t> m_added = 0;
    std::thread m_thread;
};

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
