#include "io/IKZChannel.h"

#include "base/Checks.h"
#include "system/Posix.h"
#include "system/RegularFile.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kzfoundation::io {

using namespace base;
using namespace system::posix;

namespace {

int OpenFlags(unsigned mode)
{
    int flags = O_RDONLY;
    if (mode & IKZFileChannel::kWrite)
        flags = mode & IKZFileChannel::kRead ? O_RDWR : O_WRONLY;
    if (mode & IKZFileChannel::kAppend)
        flags |= O_APPEND;
    if (mode & IKZFileChannel::kTruncate)
        flags |= O_TRUNC;
    if (mode & IKZFileChannel::kCreate)
        flags |= O_CREAT;
    if (mode & IKZFileChannel::kCreateNew)
        flags |= O_CREAT | O_EXCL;
    return flags;
}

int OpenDescriptor(const data::IKZString* path, unsigned mode)
{
    const std::string name = PathOf(path);
    const int flags = OpenFlags(mode);
    if (!(mode & IKZFileChannel::kRegularOnly))
        return Open(name, flags);
    const int descriptor = system::OpenRegularFile(name.c_str(), flags);
    if (descriptor == -1 && errno == EINVAL)
        KZIllegalArgument::Throw("'%@' is not a regular file", path);
    return Check(descriptor, "open('%s', %d) failed", name, flags);
}

bool NamesSocket(int descriptor)
{
    struct stat status {};
    return fstat(descriptor, &status) == 0 && S_ISSOCK(status.st_mode);
}

} // namespace

class PosixFileChannel final : public IKZFileChannel {
public:
    explicit PosixFileChannel(int descriptor) : m_descriptor(descriptor), m_wasSocket(NamesSocket(descriptor)) {}
    ~PosixFileChannel() override { Close(); }

    size_t Read(void* buffer, size_t size) override
    {
        return Check(Uninterrupted([&] { return read(m_descriptor, buffer, size); }), "read() failed");
    }

    // A socket whose peer has gone gives an exception, not SIGPIPE. A pipe without a reader still raises it.
    size_t Write(const void* bytes, size_t size) override
    {
        const auto call = [&] {
            return IsSocket() ? send(m_descriptor, bytes, size, MSG_NOSIGNAL) : write(m_descriptor, bytes, size);
        };
        return Check(Uninterrupted(call), "write() failed");
    }

    void Flush() override
    {
        if (!IsSocket())
            Check(Uninterrupted([&] { return fsync(m_descriptor); }), "fsync(%d) failed", m_descriptor);
    }

    void Close() override
    {
        if (m_descriptor != -1)
            close(std::exchange(m_descriptor, -1));
    }

    int Handle() const override { return m_descriptor; }
    int64_t Position() const override { return Check(lseek(m_descriptor, 0, SEEK_CUR), "lseek() failed"); }
    int64_t Size() const override { return FStat(m_descriptor).st_size; }

    IKZFileChannel* Seek(int64_t offset, int whence) override
    {
        const int origin = whence == kFromCurrent ? SEEK_CUR : whence == kFromEnd ? SEEK_END : SEEK_SET;
        Check(lseek(m_descriptor, offset, origin), "lseek() failed");
        return this;
    }

    IKZFileChannel* Truncate(int64_t length) override
    {
        Check(Uninterrupted([&] { return ftruncate(m_descriptor, length); }), "ftruncate() failed");
        return this;
    }

private:
    // A service starts with a socket as its standard error, and may reopen that on a file at any time.
    bool IsSocket() const { return m_wasSocket && NamesSocket(m_descriptor); }

    int m_descriptor;
    bool m_wasSocket;
};

IKZChannel* IKZChannel::StdErr()
{
    static const KZStatic<PosixFileChannel> channel(STDERR_FILENO);
    return channel.Get();
}

size_t IKZChannel::ReadUpTo(void* buffer, size_t size)
{
    CheckBuffer(buffer, static_cast<int64_t>(size));
    size_t done = 0;
    for (size_t count = 1; done < size && count > 0; done += count)
        count = Read(static_cast<char*>(buffer) + done, size - done);
    return done;
}

void IKZChannel::ReadFully(void* buffer, size_t size)
{
    if (ReadUpTo(buffer, size) != size)
        KZEndOfFile::Throw("<End Of File>");
}

void IKZChannel::WriteFully(const void* bytes, size_t size)
{
    CheckBuffer(bytes, static_cast<int64_t>(size));
    for (size_t done = 0; done < size;) {
        const size_t count = Write(static_cast<const char*>(bytes) + done, size - done);
        if (count == 0)
            system::KZSysError::ThrowCall("write", EIO);
        done += count;
    }
}

KZRef<IKZFileChannel> IKZFileChannel::OpenRef(const data::IKZString* path, unsigned mode)
{
    KZRef channel = CreateRef(OpenDescriptor(path, mode), false);
    // Only advice, so it does not matter when a file system declines it.
    if (mode & kNoCache)
        posix_fadvise(channel->Handle(), 0, 0, POSIX_FADV_NOREUSE);
    return channel;
}

IKZFileChannel* IKZFileChannel::Open(const data::IKZString* path, unsigned mode)
{
    return OpenRef(path, mode).AutoRelease();
}

KZRef<IKZFileChannel> IKZFileChannel::CreateRef(int descriptor, bool duplicate)
{
    if (duplicate)
        descriptor = Check(fcntl(descriptor, F_DUPFD_CLOEXEC, 0), "dup(%d) failed", descriptor);
    return MakeRef<PosixFileChannel>(descriptor);
}

} // namespace kzfoundation::io
