#pragma once

#include "data/IKZString.h"

namespace kzfoundation::data {

// An immutable string that keeps its units in one piece.
class UTF16Base : public IKZString {
public:
    uint32_t Hash() const override;
    base::KZRef<IKZType> Copy() override { return this; }
    int Length() const override { return m_length; }
    char16_t CharAt(int index) const override;

protected:
    explicit UTF16Base(int length) : m_length(length) {}

private:
    int m_length;
    // 0 until it has been worked out. Threads that race store the same value.
    mutable std::atomic<uint32_t> m_hash{0};
};

// Its units and their terminator follow it in the same block.
class UTF16String final : public UTF16Base {
public:
    static base::KZRef<IKZString> CreateRef(std::u16string_view units);
    // Takes over a heap block in which the units already lie at UnitsIn(block).
    static base::KZRef<IKZString> CreateInPlace(void* block, int length);

    static size_t BlockSize(size_t length) { return sizeof(UTF16String) + (length + 1) * sizeof(char16_t); }
    static char16_t* UnitsIn(void* block)
    {
        return static_cast<char16_t*>(block) + sizeof(UTF16String) / sizeof(char16_t);
    }

    bool Equals(const IKZType* other) const override;
    const char16_t* Characters() const override { return reinterpret_cast<const char16_t*>(this + 1); }

private:
    using UTF16Base::UTF16Base;
};

} // namespace kzfoundation::data
