#pragma once

#include "util/IKZCloning.h"

#include <string_view>

namespace kzfoundation::base {
class IKZAllocator;
}

namespace kzfoundation::data {

// An immutable run of bytes.
class IKZData : public util::IKZCloning {
public:
    // Zero-filled room that becomes a data object without a copy.
    class Buffer {
    public:
        explicit Buffer(size_t capacity);
        void* Bytes() const;

    private:
        friend class IKZData;
        size_t m_capacity;
        base::HeapBlock m_block;
    };

    static IKZData* CreateFromBuffer(Buffer buffer, size_t length);
    static base::KZRef<IKZData> CreateRefFromBuffer(Buffer buffer, size_t length);
    // Takes over bytes that `allocator` owns.
    static IKZData* Wrap(void* bytes, size_t length, base::IKZAllocator* allocator);

    bool Equals(const IKZType* other) const override;
    uint32_t Hash() const override;
    void Describe(IKZStringAppender& out) const override;
    base::KZRef<IKZType> Copy() override { return this; }

    virtual const uint8_t* Bytes() const = 0;
    virtual size_t Length() const = 0;

    std::string_view View() const { return {reinterpret_cast<const char*>(Bytes()), Length()}; }
    void GetBytes(void* buffer, size_t offset, size_t count) const;
    void GetBytes(void* buffer) const { GetBytes(buffer, 0, Length()); }
};

} // namespace kzfoundation::data
