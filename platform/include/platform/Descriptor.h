#pragma once

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {

// Owns a file descriptor, or none.
class Descriptor {
public:
    explicit Descriptor(int number = -1) : m_number(number) {}
    Descriptor(Descriptor&& other) noexcept : m_number(other.Release()) {}
    ~Descriptor()
    {
        if (m_number >= 0)
            close(m_number);
    }

    Descriptor& operator=(Descriptor other) noexcept
    {
        std::swap(m_number, other.m_number);
        return *this;
    }

    explicit operator bool() const { return m_number >= 0; }
    int Get() const { return m_number; }
    [[nodiscard]] int Release() { return std::exchange(m_number, -1); }

private:
    int m_number;
};

// Opens a file for reading only when it is a regular one, and waits for nothing: merely opening a named pipe holds the
// caller up until the pipe has a writer, and opening a device can have effects of its own. The file is looked at
// before it is opened, and the one that was opened once more. None otherwise, with errno ENOENT when nothing is there.
inline Descriptor OpenRegularFile(const char* path)
{
    struct stat status {};
    if (stat(path, &status) != 0)
        return Descriptor();
    Descriptor file(S_ISREG(status.st_mode) ? open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC) : -1);
    if (file && fstat(file.Get(), &status) == 0 && S_ISREG(status.st_mode))
        return file;
    errno = EINVAL;
    return Descriptor();
}

} // namespace platform
