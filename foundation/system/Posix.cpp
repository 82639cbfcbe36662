#include "system/Posix.h"

#include <climits>
#include <fcntl.h>
#include <unistd.h>

namespace kzfoundation::system::posix {

std::string PathOf(const data::IKZString* path)
{
    return ToUTF8(base::KZNullPtr::CheckNotNull(path));
}

std::string BoundedPathOf(const data::IKZString* path)
{
    constexpr size_t kPathLimit = 1024;
    std::string text = PathOf(path);
    if (text.size() >= kPathLimit)
        KZSysError::Throw(ENAMETOOLONG, "path too long: '%@'", path);
    return text;
}

int Open(const std::string& path, int flags)
{
    const auto call = [&] { return open(path.c_str(), flags | O_CLOEXEC, ACCESSPERMS); };
    return Check(Uninterrupted(call), "open('%s', %d) failed", path, flags);
}

struct stat Stat(const std::string& path)
{
    struct stat status {};
    Check(stat(path.c_str(), &status), "stat('%s') failed", path);
    return status;
}

struct stat FStat(int descriptor)
{
    struct stat status {};
    Check(fstat(descriptor, &status), "fstat('%d') failed", descriptor);
    return status;
}

std::string GetCwd()
{
    char path[PATH_MAX];
    if (!getcwd(path, sizeof path))
        KZSysError::ThrowErrno("getcwd");
    return path;
}

} // namespace kzfoundation::system::posix
