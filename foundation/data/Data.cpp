#include "data/IKZData.h"

#include "base/Checks.h"
#include "base/IKZAllocator.h"
#include "data/IKZStringAppender.h"

namespace kzfoundation::data {

using namespace base;

namespace {

void AppendHex(IKZStringAppender& out, std::string_view bytes)
{
    for (const unsigned char byte : bytes)
        out.AppendFormat("%02x", byte);
}

} // namespace

// Its bytes follow it in the same block.
class Data final : public IKZData {
public:
    explicit Data(size_t length) : m_length(length) {}

    const uint8_t* Bytes() const override { return reinterpret_cast<const uint8_t*>(this + 1); }
    size_t Length() const override { return m_length; }

private:
    size_t m_length;
};

class DataWrapper final : public IKZData {
public:
    DataWrapper(void* bytes, size_t length, IKZAllocator* allocator)
        : m_allocator(allocator), m_length(length), m_bytes(bytes)
    {
    }
    ~DataWrapper() override { m_allocator->Free(m_bytes); }

    const uint8_t* Bytes() const override { return static_cast<const uint8_t*>(m_bytes); }
    size_t Length() const override { return m_length; }

private:
    KZRef<IKZAllocator> m_allocator;
    size_t m_length;
    void* m_bytes;
};

IKZData::Buffer::Buffer(size_t capacity) : m_capacity(capacity), m_block(KZCalloc(sizeof(Data) + capacity)) {}

void* IKZData::Buffer::Bytes() const
{
    return static_cast<std::byte*>(m_block.get()) + sizeof(Data);
}

IKZData* IKZData::CreateFromBuffer(Buffer buffer, size_t length)
{
    return CreateRefFromBuffer(std::move(buffer), length).AutoRelease();
}

KZRef<IKZData> IKZData::CreateRefFromBuffer(Buffer buffer, size_t length)
{
    CheckIndex(static_cast<int64_t>(length), static_cast<int64_t>(buffer.m_capacity) + 1);
    return KZRef<IKZData>::Adopt(new (buffer.m_block.release()) Data(length));
}

IKZData* IKZData::Wrap(void* bytes, size_t length, IKZAllocator* allocator)
{
    CheckBuffer(bytes, static_cast<int64_t>(length));
    return MakeAutoReleased<DataWrapper>(bytes, length, KZNullPtr::CheckNotNull(allocator));
}

bool IKZData::Equals(const IKZType* other) const
{
    const auto* bytes = dynamic_cast<const IKZData*>(other);
    return bytes && bytes->View() == View();
}

// The ELF symbol hash of the first 16 bytes.
uint32_t IKZData::Hash() const
{
    uint32_t hash = 0;
    for (const unsigned char byte : View().substr(0, 16)) {
        hash = (hash << 4) + byte;
        const uint32_t top = hash & 0xF0000000;
        hash = (hash ^ (top >> 24)) & ~top;
    }
    return hash;
}

void IKZData::Describe(IKZStringAppender& out) const
{
    constexpr size_t kHead = 16;
    constexpr size_t kTail = 8;
    IKZType::Describe(out);
    out.AppendFormat(" { length = %u, bytes = 0x", Length());
    if (Length() < kHead + kTail) {
        AppendHex(out, View());
    } else {
        AppendHex(out, View().substr(0, kHead));
        out.Append(" ... ");
        AppendHex(out, View().substr(Length() - kTail));
    }
    out.Append("}");
}

void IKZData::GetBytes(void* buffer, size_t offset, size_t count) const
{
    if (offset > Length() || count > Length() - offset)
        KZOutOfRange::ThrowIndex(static_cast<int64_t>(offset < Length() ? offset + count : offset), 0,
                                 static_cast<int64_t>(Length()));
    CheckBuffer(buffer, static_cast<int64_t>(count));
    View().copy(static_cast<char*>(buffer), count, offset);
}

} // namespace kzfoundation::data
