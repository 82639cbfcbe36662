#include "io/IKZFile.h"

#include "base/FreeWith.h"
#include "impl/StringUnits.h"
#include "io/IKZChannel.h"
#include "system/Posix.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <fts.h>
#include <optional>
#include <sys/file.h>
#include <utility>

namespace kzfoundation::io {

using namespace base;
using namespace data;
using namespace system::posix;
using system::KZSysError;

namespace {

// Where the last name of a path lies. A path without one gives an empty range at its start.
Range LastName(const IKZString* path)
{
    const impl::StringUnits units(path);
    const size_t end = units->find_last_not_of('/') + 1;
    const size_t start = units->substr(0, end).rfind('/') + 1;
    return {static_cast<int>(start), static_cast<int>(end - start)};
}

std::optional<struct stat> StatIfPresent(const IKZString* path)
{
    const std::string name = PathOf(path);
    struct stat status {};
    if (stat(name.c_str(), &status) == 0)
        return status;
    if (errno != ENOENT)
        KZSysError::Throw(errno, "stat('%s') failed", name);
    return std::nullopt;
}

// No entry is a failure only when errno says so.
FTSENT* CheckWalk(const char* call, FTSENT* entry)
{
    if (const int error = entry ? entry->fts_errno : errno)
        KZSysError::ThrowCall(call, error);
    return entry;
}

// One name that is not text must not cost the caller the rest of the folder.
void AddName(IKZMutableList* names, const char* name)
{
    try {
        names->Add(IKZString::Create(name));
    } catch (const KZIllegalArgument&) {
        util::LogWarn("ListChildren: '%s' is not a UTF-8 name", name);
    }
}

// Reads a file into room that doubles until the file ends or has given more than `limit` bytes. The room is always
// one byte larger than what was read so far, as only a byte more shows that there is more.
IKZData::Buffer ReadBounded(IKZChannel* file, size_t guess, size_t limit, size_t& length)
{
    size_t capacity = std::min(guess, limit) + 1;
    IKZData::Buffer bytes(capacity);
    for (length = file->ReadUpTo(bytes.Bytes(), capacity); length == capacity && length <= limit;) {
        capacity = std::min(2 * capacity + 4096, limit + 1);
        IKZData::Buffer larger(capacity);
        std::copy_n(static_cast<const char*>(bytes.Bytes()), length, static_cast<char*>(larger.Bytes()));
        bytes = std::move(larger);
        length += file->ReadUpTo(static_cast<char*>(bytes.Bytes()) + length, capacity - length);
    }
    return bytes;
}

} // namespace

KZFileTooLarge::KZFileTooLarge(const IKZString* path, int64_t size, int64_t limit)
    : KZException(IKZString::FormatRef("File '%@' too large (size=%lld, limit=%lld)", path, size, limit)), m_size(size)
{
}

IKZString* IKZFile::Join(const IKZString* directory, IKZString* name)
{
    KZNullPtr::ThrowIfNull(name);
    if (KZNullPtr::CheckNotNull(directory)->IsEmpty() || name->StartsWith("/"_kz))
        return IKZString::Create(name);
    return directory->EndsWith("/"_kz) ? directory->Concat(name) : IKZString::Format("%@/%@", directory, name);
}

IKZString* IKZFile::DirName(const IKZString* path)
{
    const int start = LastName(path).offset;
    if (start > 1)
        return path->Substring(0, start - 1);
    return path->StartsWith("/"_kz) ? "/"_kz : IKZString::Empty();
}

IKZString* IKZFile::BaseName(const IKZString* path)
{
    const Range name = LastName(path);
    return path->Substring(name.offset, name.count);
}

IKZString* IKZFile::RealPath(IKZString* path)
{
    const std::string name = PathOf(path);
    char resolved[PATH_MAX];
    if (realpath(name.c_str(), resolved))
        return IKZString::Create(resolved);
    if (errno != ENOENT)
        KZSysError::Throw(errno, "realpath('%s') failed", name);
    return Join(IKZString::Create(GetCwd()), path);
}

bool IKZFile::Exists(const IKZString* path)
{
    return StatIfPresent(path).has_value();
}

bool IKZFile::IsDirectory(const IKZString* path)
{
    const auto status = StatIfPresent(path);
    return status && S_ISDIR(status->st_mode);
}

util::IKZDate* IKZFile::LastModified(const IKZString* path)
{
    const timespec time = Stat(PathOf(path)).st_mtim;
    return util::IKZDate::Create(static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9);
}

IKZMutableList* IKZFile::ListChildren(const IKZString* path)
{
    std::string name = BoundedPathOf(path);
    char* const roots[] = {name.data(), nullptr};
    // The walk must not change the current folder, which belongs to the host.
    const Owned<FTS, fts_close> walk(fts_open(roots, FTS_COMFOLLOW | FTS_PHYSICAL | FTS_NOCHDIR, nullptr));
    if (!walk)
        KZSysError::Throw(errno, "fts_open('%s') failed", name);

    const FTSENT* root = CheckWalk("fts_read", fts_read(walk.get()));
    if (!root || root->fts_info != FTS_D)
        KZSysError::Throw(ENOTDIR, "ListChildren: '%s' is not a directory", name);

    IKZMutableList* names = IKZMutableList::Create();
    for (const FTSENT* child = CheckWalk("fts_children", fts_children(walk.get(), FTS_NAMEONLY)); child;
         child = child->fts_link)
        AddName(names, child->fts_name);
    return names;
}

void IKZFile::MakeDirectories(const IKZString* path)
{
    if (IsDirectory(path))
        return;
    std::string name = BoundedPathOf(path);
    while (name.size() > 1 && name.ends_with('/'))
        name.pop_back();

    for (size_t slash = name.find_first_not_of('/'); (slash = name.find('/', slash)) != name.npos; ++slash) {
        const std::string parent = name.substr(0, slash);
        if (mkdir(parent.c_str(), ACCESSPERMS) != 0 && errno != EEXIST)
            KZSysError::Throw(errno, "mkdir('%s') failed", parent);
    }
    // Another process may have made the folder meanwhile.
    if (const int error = mkdir(name.c_str(), ACCESSPERMS) == 0 ? 0 : errno; error && !IsDirectory(path))
        KZSysError::Throw(error, "mkdir('%s', %d) failed", name, ACCESSPERMS);
}

IKZData* IKZFile::ReadAll(const IKZString* path, int64_t limit, bool sharedLock)
{
    const KZRef file = IKZFileChannel::OpenRef(path, IKZFileChannel::kRead | IKZFileChannel::kRegularOnly);
    if (sharedLock)
        Check(Uninterrupted([&] { return flock(file->Handle(), LOCK_SH); }), "flock('%@') failed", path);

    // What a file says it holds is only where reading starts: those of /sys say more, those of /proc nothing, and one
    // that grows meanwhile says less than it comes to. One that says too much already is not read at all.
    const int64_t size = file->Size();
    if (size > limit)
        throw KZFileTooLarge(path, size, limit);
    size_t length = 0;
    IKZData::Buffer buffer = ReadBounded(file, size, limit, length);
    if (std::cmp_greater(length, limit))
        throw KZFileTooLarge(path, std::max(file->Size(), static_cast<int64_t>(length)), limit);
    return IKZData::CreateFromBuffer(std::move(buffer), length);
}

} // namespace kzfoundation::io
