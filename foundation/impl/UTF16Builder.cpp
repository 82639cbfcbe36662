#include "impl/UTF16Builder.h"

#include "base/Checks.h"
#include "impl/UTF16String.h"
#include "util/IKZEncoding.h"

#include <algorithm>
#include <cwctype>

namespace kzfoundation::impl {

using namespace base;
using namespace data;

namespace {

constexpr size_t kGrowthStep = 256;
constexpr size_t kMaxLength = std::numeric_limits<int>::max() - kGrowthStep;

} // namespace

bool IsWhiteSpace(char16_t unit)
{
    return std::iswspace(unit);
}

void UTF16Builder::UseInlineStorage(std::span<char16_t> storage)
{
    m_inline = storage;
    m_units = storage.data();
    m_capacity = storage.size() - 1;
    m_length = 0;
    m_units[0] = 0;
}

void UTF16Builder::Reserve(size_t capacity)
{
    if (capacity <= m_capacity)
        return;
    if (capacity > kMaxLength)
        KZOutOfMemory::Throw();

    void* block = KZRealloc(m_block.get(), UTF16String::BlockSize(capacity));
    if (!m_block.release())
        std::copy_n(m_units, m_length + 1, UTF16String::UnitsIn(block));
    m_block.reset(block);
    m_units = UTF16String::UnitsIn(block);
    m_capacity = capacity;
}

char16_t* UTF16Builder::MakeRoom(Range range, size_t count)
{
    const size_t length = m_length - range.count + count;
    if (length > m_capacity)
        Reserve(length + std::max<size_t>(kGrowthStep, m_length / 2));

    char16_t* room = m_units + range.offset;
    const size_t tail = m_length - range.offset - range.count + 1;
    std::char_traits<char16_t>::move(room + count, room + range.count, tail);
    m_length = static_cast<int>(length);
    return room;
}

void UTF16Builder::Splice(Range range, std::u16string_view units)
{
    // Making room moves this builder's own units.
    std::u16string copy;
    if (std::less_equal()(m_units, units.data()) && std::less()(units.data(), m_units + m_length))
        units = copy = units;
    units.copy(MakeRoom(range, units.size()), units.size());
}

void UTF16Builder::Splice(Range range, const IKZString* string, Range source)
{
    CheckRange(source, KZNullPtr::CheckNotNull(string)->Length());
    if (const char16_t* units = string->Characters())
        Splice(range, {units + source.offset, static_cast<size_t>(source.count)});
    else
        string->GetChars(MakeRoom(range, source.count), source.offset, source.count);
}

void UTF16Builder::Append(const void* bytes, size_t length, util::IKZEncoding* encoding)
{
    CheckBuffer(bytes, static_cast<int64_t>(length));
    const size_t count = KZNullPtr::CheckNotNull(encoding)->DecodedLength(bytes, length);
    size_t produced = 0;
    if (encoding->Decode(bytes, length, MakeRoom({m_length, 0}, count), count, produced) != length)
        KZIllegalArgument::Throw("decode failed");
}

void UTF16Builder::AppendASCII(const char* characters, size_t length)
{
    CheckBuffer(characters, static_cast<int64_t>(length));
    std::copy_n(reinterpret_cast<const unsigned char*>(characters), length, MakeRoom({m_length, 0}, length));
}

void UTF16Builder::Append(const IKZString* string, int offset, int count)
{
    Insert(m_length, string, offset, count);
}

void UTF16Builder::Insert(int index, const char16_t* units, int count)
{
    CheckIndex(index, m_length + 1);
    CheckBuffer(units, count);
    Splice({index, 0}, {units, static_cast<size_t>(count)});
}

void UTF16Builder::Insert(int index, const IKZString* string, int offset, int count)
{
    CheckIndex(index, m_length + 1);
    Splice({index, 0}, string, {offset, count});
}

void UTF16Builder::Delete(Range range)
{
    CheckRange(range, m_length);
    MakeRoom(range, 0);
}

void UTF16Builder::Replace(Range range, const IKZString* string)
{
    CheckRange(range, m_length);
    Splice(range, string, {0, KZNullPtr::CheckNotNull(string)->Length()});
}

void UTF16Builder::Trim()
{
    while (m_length > 0 && IsWhiteSpace(m_units[m_length - 1]))
        m_units[--m_length] = 0;
    Delete({0, static_cast<int>(std::find_if_not(m_units, m_units + m_length, IsWhiteSpace) - m_units)});
}

void UTF16Builder::ToLowerCase()
{
    for (char16_t& unit : std::span(m_units, m_length))
        unit = static_cast<char16_t>(std::towlower(unit));
}

KZRef<IKZString> UTF16Builder::TakeStringRef()
{
    KZRef<IKZString> string;
    if (m_block) {
        void* block = KZRealloc(m_block.get(), UTF16String::BlockSize(m_length));
        std::ignore = m_block.release();
        string = UTF16String::CreateInPlace(block, m_length);
    } else {
        string = UTF16String::CreateRef(View());
    }
    UseInlineStorage(m_inline);
    return string;
}

} // namespace kzfoundation::impl
