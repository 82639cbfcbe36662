#include "impl/UTF8Builder.h"

#include "base/Checks.h"
#include "impl/UTF16Builder.h"
#include "util/IKZEncoding.h"

#include <algorithm>

namespace kzfoundation::impl {

using namespace base;
using util::IKZEncoding;

char* UTF8Builder::MakeRoom(size_t count)
{
    if (m_storage.size() - m_length < count) {
        const size_t capacity = 2 * m_length + count;
        HeapBlock block(KZCalloc(capacity));
        std::copy_n(m_storage.data(), m_length, static_cast<char*>(block.get()));
        m_block = std::move(block);
        m_storage = {static_cast<char*>(m_block.get()), capacity};
    }
    return m_storage.data() + std::exchange(m_length, m_length + count);
}

void UTF8Builder::Append(const void* bytes, size_t length, IKZEncoding* encoding)
{
    if (KZNullPtr::CheckNotNull(encoding)->IsASCIICompatible())
        return AppendASCII(static_cast<const char*>(bytes), length);
    UTF16BuilderT<> decoded;
    decoded.Append(bytes, length, encoding);
    Append(decoded.View().data(), decoded.Length());
}

void UTF8Builder::AppendASCII(const char* characters, size_t length)
{
    CheckBuffer(characters, static_cast<int64_t>(length));
    std::copy_n(characters, length, MakeRoom(length));
}

void UTF8Builder::Append(const data::IKZString* string, int offset, int count)
{
    size_t length = 0;
    KZNullPtr::CheckNotNull(string)->Encode(offset, count, IKZEncoding::UTF8(), 0, nullptr, 0, length);
    string->Encode(offset, count, IKZEncoding::UTF8(), 0, MakeRoom(length), length, length);
}

void UTF8Builder::Append(const char16_t* units, int count)
{
    CheckBuffer(units, count);
    size_t length = IKZEncoding::UTF8()->EncodedLength(units, count, 0);
    IKZEncoding::UTF8()->Encode(units, count, 0, MakeRoom(length), length, length);
}

} // namespace kzfoundation::impl
