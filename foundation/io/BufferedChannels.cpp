#include "io/IKZChannel.h"

#include "base/Checks.h"
#include "base/IKZAllocator.h"
#include "data/IKZData.h"

#include <algorithm>
#include <span>

namespace kzfoundation::io {

using namespace base;

// The buffer and the underlying channel of a reader or a writer.
template <class Interface>
class Buffered : public Interface {
public:
    Buffered(IKZChannel* channel, int bufferSize) : m_channel(KZNullPtr::CheckNotNull(channel))
    {
        CheckSize(bufferSize);
        m_buffer = {static_cast<char*>(IKZAllocator::VMAlloc()->Allocate(bufferSize)), static_cast<size_t>(bufferSize)};
    }
    ~Buffered() override { IKZAllocator::VMAlloc()->Free(m_buffer.data()); }

    int Handle() const override { return -1; }

protected:
    void CheckOpen() const
    {
        if (m_isClosed)
            KZIllegalState::Throw("Channel Closed");
    }

    KZRef<IKZChannel> m_channel;
    std::span<char> m_buffer;
    bool m_isClosed = false;
};

class BufferedReader final : public Buffered<IKZBufferedReader> {
public:
    using Buffered::Buffered;

    size_t Read(void* buffer, size_t size) override
    {
        CheckOpen();
        size_t done = 0;
        for (size_t count = 1; done < size && count > 0; done += count)
            count = ReadSome(static_cast<char*>(buffer) + done, size - done);
        return done;
    }

    size_t Write(const void*, size_t) override { KZUnsupportedOperation::Throw("Write() not supported"); }
    void Flush() override {}

    void Close() override
    {
        m_isClosed = true;
        m_channel->Close();
    }

private:
    size_t ReadSome(char* buffer, size_t size)
    {
        if (m_unread.empty()) {
            if (size >= m_buffer.size())
                return m_channel->Read(buffer, size);
            m_unread = {m_buffer.data(), m_channel->Read(m_buffer.data(), m_buffer.size())};
        }
        const size_t count = m_unread.copy(buffer, size);
        m_unread.remove_prefix(count);
        return count;
    }

    std::string_view m_unread;
};

class BufferedWriter final : public Buffered<IKZBufferedWriter> {
public:
    using Buffered::Buffered;

    size_t Read(void*, size_t) override { KZUnsupportedOperation::Throw("Read() not supported"); }

    size_t Write(const void* bytes, size_t size) override
    {
        CheckOpen();
        if (size > m_buffer.size() - m_used)
            WriteBuffer();
        if (size >= m_buffer.size()) {
            m_channel->WriteFully(bytes, size);
        } else {
            std::copy_n(static_cast<const char*>(bytes), size, m_buffer.data() + m_used);
            m_used += size;
        }
        return size;
    }

    void Flush() override
    {
        CheckOpen();
        WriteBuffer();
        m_channel->Flush();
    }

    void Close() override
    {
        if (m_isClosed)
            return;
        Flush();
        m_channel->Close();
        m_isClosed = true;
    }

private:
    void WriteBuffer()
    {
        m_channel->WriteFully(m_buffer.data(), m_used);
        m_used = 0;
    }

    size_t m_used = 0;
};

class DataReader final : public IKZDataReader {
public:
    explicit DataReader(data::IKZData* bytes) : m_bytes(KZNullPtr::CheckNotNull(bytes)), m_unread(bytes->View()) {}

    size_t Read(void* buffer, size_t size) override
    {
        const size_t count = m_unread.copy(static_cast<char*>(buffer), size);
        m_unread.remove_prefix(count);
        return count;
    }

    size_t Write(const void*, size_t) override { KZUnsupportedOperation::Throw("Write() not supported"); }
    void Flush() override {}
    void Close() override { m_unread = {}; }
    int Handle() const override { return -1; }

private:
    KZRef<data::IKZData> m_bytes;
    std::string_view m_unread;
};

IKZDataReader* IKZDataReader::Create(data::IKZData* bytes)
{
    return MakeAutoReleased<DataReader>(bytes);
}

IKZBufferedReader* IKZBufferedReader::Create(IKZChannel* channel, int bufferSize)
{
    return MakeAutoReleased<BufferedReader>(channel, bufferSize);
}

IKZBufferedWriter* IKZBufferedWriter::Create(IKZChannel* channel, int bufferSize)
{
    return MakeAutoReleased<BufferedWriter>(channel, bufferSize);
}

} // namespace kzfoundation::io
