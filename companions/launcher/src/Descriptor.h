#pragma once

#include <cerrno>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace launcher {

// Answers the result of a system call, and throws std::system_error when that says it failed.
inline int Check(int result, const char* what)
{
    if (result < 0)
        throw std::system_error(errno, std::generic_category(), what);
    return result;
}

// Owns a file descriptor.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : m_descriptor(descriptor) {}
    Descriptor(Descriptor&& other) noexcept : m_descriptor(std::exchange(other.m_descriptor, -1)) {}
    ~Descriptor()
    {
        if (m_descriptor >= 0)
            close(m_descriptor);
    }

    operator int() const { return m_descriptor; }

private:
    int m_descriptor;
};

} // namespace launcher
