#include "impl/UTF16String.h"

#include "base/Checks.h"
#include "base/IKZAllocator.h"

#include <cstring>

namespace kzfoundation::data {

using namespace base;

class UTF16Wrapper final : public UTF16Base {
public:
    UTF16Wrapper(char16_t* units, IKZAllocator* allocator)
        : UTF16Base(static_cast<int>(std::u16string_view(units).size())), m_units(units), m_allocator(allocator)
    {
    }
    ~UTF16Wrapper() override { m_allocator->Free(m_units); }

    const char16_t* Characters() const override { return m_units; }

private:
    char16_t* m_units;
    KZRef<IKZAllocator> m_allocator;
};

IKZString* IKZString::Wrap(char16_t* units, IKZAllocator* allocator)
{
    return MakeAutoReleased<UTF16Wrapper>(KZNullPtr::CheckNotNull(units), KZNullPtr::CheckNotNull(allocator));
}

uint32_t UTF16Base::Hash() const
{
    uint32_t hash = m_hash.load(std::memory_order_relaxed);
    if (hash == 0) {
        hash = IKZString::Hash();
        m_hash.store(hash, std::memory_order_relaxed);
    }
    return hash;
}

char16_t UTF16Base::CharAt(int index) const
{
    CheckIndex(index, m_length);
    return Characters()[index];
}

KZRef<IKZString> UTF16String::CreateRef(std::u16string_view units)
{
    void* block = KZRealloc(nullptr, BlockSize(units.size()));
    units.copy(UnitsIn(block), units.size());
    return CreateInPlace(block, static_cast<int>(units.size()));
}

KZRef<IKZString> UTF16String::CreateInPlace(void* block, int length)
{
    UnitsIn(block)[length] = 0;
    return KZRef<IKZString>::Adopt(new (block) UTF16String(length));
}

// Long keys that begin and end alike, as paths do, share a hash value, so maps call this very often.
bool UTF16String::Equals(const IKZType* other) const
{
    if (!other || typeid(*other) != typeid(UTF16String))
        return IKZString::Equals(other);
    const auto* string = static_cast<const UTF16String*>(other);
    return Length() == string->Length() &&
           std::memcmp(Characters(), string->Characters(), Length() * sizeof(char16_t)) == 0;
}

} // namespace kzfoundation::data
