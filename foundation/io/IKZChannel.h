#pragma once

#include "base/KZRef.h"

namespace kzfoundation::data {
class IKZData;
}

namespace kzfoundation::io {

// A source or sink of bytes. Every failure is an exception.
class IKZChannel : public IKZType {
public:
    static IKZChannel* StdErr();

    // These two may do less than was asked. Read answers 0 at the end of the input.
    virtual size_t Read(void* buffer, size_t size) = 0;
    virtual size_t Write(const void* bytes, size_t size) = 0;
    virtual void Flush() = 0;
    virtual void Close() = 0;
    // The file descriptor, or -1.
    virtual int Handle() const = 0;

    // Answers less than `size` only at the end of the input.
    size_t ReadUpTo(void* buffer, size_t size);
    // Throws KZEndOfFile when the input ends first.
    void ReadFully(void* buffer, size_t size);
    void WriteFully(const void* bytes, size_t size);
};

class IKZFileChannel : public IKZChannel {
public:
    enum Mode : unsigned {
        kRead = 1,
        kWrite = 2,
        kAppend = 4,
        kTruncate = 8,
        kCreate = 16,
        kCreateNew = 32,
        kNoCache = 0x100,
        // Anything but a regular file is a KZIllegalArgument. A pipe or a device might never answer, or never end.
        kRegularOnly = 0x200,
    };
    enum Whence : int { kFromStart, kFromCurrent, kFromEnd };

    static base::KZRef<IKZFileChannel> OpenRef(const data::IKZString* path, unsigned mode);
    static IKZFileChannel* Open(const data::IKZString* path, unsigned mode);
    // These two take only a regular file, as kRegularOnly says.
    static IKZFileChannel* OpenForReading(const data::IKZString* path) { return Open(path, kRead | kRegularOnly); }
    static IKZFileChannel* OpenForWriting(const data::IKZString* path)
    {
        return Open(path, kWrite | kTruncate | kCreate | kRegularOnly);
    }
    // Takes over the descriptor, or a duplicate of it.
    static base::KZRef<IKZFileChannel> CreateRef(int descriptor, bool duplicate);

    virtual int64_t Position() const = 0;
    virtual IKZFileChannel* Seek(int64_t offset, int whence) = 0;
    virtual int64_t Size() const = 0;
    virtual IKZFileChannel* Truncate(int64_t length) = 0;
};

// Its Read answers less than was asked only at the end of the input.
class IKZBufferedReader : public IKZChannel {
public:
    static IKZBufferedReader* Create(IKZChannel* channel, int bufferSize);
};

// Reads bytes that are already in memory, such as a whole file read within its limit.
class IKZDataReader : public IKZChannel {
public:
    static IKZDataReader* Create(data::IKZData* bytes);
};

// Bytes that were neither flushed nor closed are lost with the writer.
class IKZBufferedWriter : public IKZChannel {
public:
    static IKZBufferedWriter* Create(IKZChannel* channel, int bufferSize);
};

} // namespace kzfoundation::io
