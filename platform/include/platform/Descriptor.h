#pragma once

#include "system/RegularFile.h"

#include <fcntl.h>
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

// A regular file opened for reading, as kzfoundation::system::OpenRegularFile opens one. None otherwise, with its
// errno.
inline Descriptor OpenRegularFileForReading(const char* path)
{
    return Descriptor(kzfoundation::system::OpenRegularFile(path, O_RDONLY));
}

} // namespace platform
