#pragma once

#include "base/KZException.h"
#include "data/IKZData.h"
#include "data/IKZList.h"
#include "util/IKZDate.h"

namespace kzfoundation::io {

// A file that holds more than its reader takes. The size is what it had when it was refused.
class KZFileTooLarge : public base::KZException {
public:
    KZFileTooLarge(const data::IKZString* path, int64_t size, int64_t limit);
    int64_t Size() const { return m_size; }

private:
    int64_t m_size;
};

// Functions over paths. A failing system call throws a KZSysError.
class IKZFile {
public:
    // An absolute name stands for itself.
    static data::IKZString* Join(const data::IKZString* directory, data::IKZString* name);
    static data::IKZString* DirName(const data::IKZString* path);
    static data::IKZString* BaseName(const data::IKZString* path);
    // A path that does not exist is only made absolute.
    static data::IKZString* RealPath(data::IKZString* path);

    // These two answer false for a missing entry, but throw for a path that leads through a file.
    static bool Exists(const data::IKZString* path);
    static bool IsDirectory(const data::IKZString* path);

    static util::IKZDate* LastModified(const data::IKZString* path);
    // Names, not paths, in the file system's own order.
    static data::IKZMutableList* ListChildren(const data::IKZString* path);
    static void MakeDirectories(const data::IKZString* path);
    // Only a regular file of at most `limit` bytes; anything else throws, one that holds more KZFileTooLarge. The
    // limit applies to what is read, so a file that grows while it is read costs no more than one that does not.
    static data::IKZData* ReadAll(const data::IKZString* path, int64_t limit, bool sharedLock = false);
};

} // namespace kzfoundation::io
