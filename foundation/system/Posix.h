#pragma once

#include "system/KZSysError.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>

// Turns the failure of a system call into the KZSysError that names it.
namespace kzfoundation::system::posix {

// For a call that answers -1 and sets errno.
template <class Result, class... Args>
Result Check(Result result, const char* format, const Args&... args)
{
    if (result == -1)
        KZSysError::Throw(errno, format, args...);
    return result;
}

// For a call that answers its error number.
inline void CheckThreadCall(const char* call, int result)
{
    if (result != 0)
        KZSysError::ThrowCall(call, result);
}

// Repeats a call that a signal interrupted.
template <class Call>
auto Uninterrupted(Call call)
{
    auto result = call();
    while (result == -1 && errno == EINTR)
        result = call();
    return result;
}

// The path as system calls take it. Null throws KZNullPtr.
std::string PathOf(const data::IKZString* path);
// The same for a path that is walked or edited, which must be shorter than 1024 bytes.
std::string BoundedPathOf(const data::IKZString* path);

// The descriptor is not inherited by child processes.
int Open(const std::string& path, int flags);
struct stat Stat(const std::string& path);
struct stat FStat(int descriptor);
std::string GetCwd();

} // namespace kzfoundation::system::posix
