#include "system/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kzfoundation::system {

namespace {

bool IsRegular(int descriptor)
{
    struct stat status {};
    return fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
}

} // namespace

int OpenRegularFile(const char* path, int flags)
{
    struct stat status {};
    if (stat(path, &status) != 0) {
        if (errno != ENOENT || !(flags & O_CREAT))
            return -1;
    } else if (!S_ISREG(status.st_mode)) {
        errno = EINVAL;
        return -1;
    }
    // Neither O_NONBLOCK nor O_NOCTTY means anything to a regular file, only to what may have been put in its place.
    int descriptor;
    do
        descriptor = open(path, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, ACCESSPERMS);
    while (descriptor == -1 && errno == EINTR);
    if (descriptor == -1 || IsRegular(descriptor))
        return descriptor;
    close(descriptor);
    errno = EINVAL;
    return -1;
}

} // namespace kzfoundation::system
