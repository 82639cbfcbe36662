#pragma once

#include <cerrno>
#include <system_error>

namespace launcher {

// Answers the result of a system call, and throws std::system_error when that says it failed.
inline int Check(int result, const char* what)
{
    if (result < 0)
        throw std::system_error(errno, std::generic_category(), what);
    return result;
}

} // namespace launcher
