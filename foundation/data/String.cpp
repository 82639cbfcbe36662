#include "data/IKZString.h"

#include "base/CLocale.h"
#include "base/Checks.h"
#include "base/IKZAllocator.h"
#include "data/IKZList.h"
#include "impl/StringUnits.h"
#include "impl/UTF16Builder.h"
#include "impl/UTF16String.h"
#include "system/KZSysError.h"
#include "system/PlatformString.h"
#include "util/IKZEncoding.h"

#include <array>
#include <cerrno>
#include <cstdlib>

namespace kzfoundation::data {

using namespace base;
using impl::StringUnits;
using util::IKZEncoding;

namespace {

using NumberText = std::array<char, 32>;

NumberText NumberTextOf(const IKZString* string)
{
    NumberText text;
    string->GetCString(text.data(), text.size(), IKZEncoding::ASCII());
    return text;
}

} // namespace

IKZString* IKZString::Create(const char* text)
{
    return Create(text, IKZEncoding::UTF8());
}

IKZString* IKZString::Create(std::string_view text)
{
    return CreateRef(text).AutoRelease();
}

IKZString* IKZString::Create(const char* bytes, size_t length)
{
    return Create(bytes, length, IKZEncoding::UTF8());
}

IKZString* IKZString::Create(const char* text, IKZEncoding* encoding)
{
    return Create(text, std::string_view(KZNullPtr::CheckNotNull(text)).size(), encoding);
}

IKZString* IKZString::Create(const void* bytes, size_t length, IKZEncoding* encoding)
{
    return CreateRef(bytes, length, encoding).AutoRelease();
}

IKZString* IKZString::Create(const char16_t* units, int count)
{
    CheckBuffer(units, count);
    return UTF16String::CreateRef({units, static_cast<size_t>(count)}).AutoRelease();
}

IKZString* IKZString::Create(IKZString* string)
{
    return CreateRef(string).AutoRelease();
}

IKZString* IKZString::Create(const system::PlatformString& string)
{
    return UTF16String::CreateRef(string.Units()).AutoRelease();
}

IKZString* IKZString::Create(int value)
{
    return Format("%d", value);
}

IKZString* IKZString::Create(double value)
{
    NumberText text;
    KZSnprintf(text.data(), text.size(), "%f", value);
    return Create(text.data());
}

KZRef<IKZString> IKZString::CreateRef(std::string_view text)
{
    return CreateRef(text.data(), text.size(), IKZEncoding::UTF8());
}

KZRef<IKZString> IKZString::CreateRef(const void* bytes, size_t length, IKZEncoding* encoding)
{
    // No encoding makes more units than it is given bytes, so this one block becomes the string.
    impl::UTF16Builder text;
    CheckBuffer(bytes, static_cast<int64_t>(length));
    text.Reserve(length);
    text.Append(bytes, length, encoding);
    return text.TakeStringRef();
}

KZRef<IKZString> IKZString::CreateRef(IKZString* string)
{
    return KZRef<IKZString>::Adopt(static_cast<IKZString*>(KZNullPtr::CheckNotNull(string)->Copy().Leak()));
}

system::PlatformString IKZString::CreateCFString(const IKZString* string)
{
    return system::PlatformString(std::u16string(*StringUnits(string)));
}

IKZString* IKZString::FormatV(const char* format, FormatArguments arguments)
{
    return FormatRefV(format, arguments).AutoRelease();
}

KZRef<IKZString> IKZString::FormatRefV(const char* format, FormatArguments arguments)
{
    impl::UTF16BuilderT<> text;
    text.AppendFormatV(format, arguments);
    return text.TakeStringRef();
}

bool IKZString::Equals(const IKZType* other) const
{
    if (this == other)
        return true;
    const auto* string = dynamic_cast<const IKZString*>(other);
    return string && Length() == string->Length() && *StringUnits(this) == *StringUnits(string);
}

uint32_t IKZString::Hash() const
{
    constexpr int kUnitsPerEnd = 8;
    const int length = Length();
    char16_t units[2 * kUnitsPerEnd];
    const int count = std::min(length, 2 * kUnitsPerEnd);
    GetChars(units, 0, count);
    if (length > count)
        GetChars(units + kUnitsPerEnd, length - kUnitsPerEnd, kUnitsPerEnd);

    uint32_t hash = length;
    for (const char16_t unit : std::span(units, count))
        hash = hash * 257 + unit;
    return (hash << (length % 32)) + hash;
}

void IKZString::Describe(IKZStringAppender& out) const
{
    out.Append(this);
}

void IKZString::GetChars(char16_t* buffer, int offset, int count) const
{
    CheckRange({offset, count}, Length());
    CheckBuffer(buffer, count);
    const char16_t* units = Characters();
    for (int i = 0; i < count; ++i)
        buffer[i] = units ? units[offset + i] : CharAt(offset + i);
}

const char16_t* IKZString::UTF16() const
{
    if (const char16_t* units = Characters())
        return units;
    const size_t size = (Length() + 1) * sizeof(char16_t);
    auto* copy = static_cast<char16_t*>(IKZAllocator::AllocateTemporary(size, IKZAllocator::Malloc()));
    GetChars(copy);
    return copy;
}

int IKZString::Encode(int offset, int count, IKZEncoding* encoding, int replacement, void* buffer, size_t size,
                      size_t& bytesUsed) const
{
    CheckRange({offset, count}, Length());
    CheckBuffer(buffer, static_cast<int64_t>(size));
    KZNullPtr::ThrowIfNull(encoding);
    const StringUnits units(this);
    if (buffer)
        return static_cast<int>(encoding->Encode(units->data() + offset, count, replacement, buffer, size, bytesUsed));
    bytesUsed = encoding->EncodedLength(units->data() + offset, count, replacement);
    return count;
}

bool IKZString::GetCString(char* buffer, size_t size, IKZEncoding* encoding) const
{
    CheckBuffer(buffer, static_cast<int64_t>(size) - 1);
    size_t used = 0;
    const int consumed = Encode(0, Length(), encoding, 0, KZNullPtr::CheckNotNull(buffer), size - 1, used);
    buffer[used] = 0;
    return consumed == Length();
}

const char* IKZString::CString(IKZEncoding* encoding) const
{
    const size_t size = KZNullPtr::CheckNotNull(encoding)->MaxEncodedLength(Length()) + 1;
    auto* text = static_cast<char*>(IKZAllocator::AllocateTemporary(size, IKZAllocator::Malloc()));
    if (!GetCString(text, size, encoding))
        KZException::Throw("IKZString::CString failed");
    return text;
}

const char* IKZString::CString() const
{
    return CString(IKZEncoding::UTF8());
}

IKZString* IKZString::Concat(const IKZString* other) const
{
    impl::UTF16BuilderT<> text;
    text.Append(this);
    text.Append(other);
    return text.TakeString();
}

IKZString* IKZString::Substring(int offset, int count) const
{
    CheckRange({offset, count}, Length());
    return Create(StringUnits(this)->data() + offset, count);
}

IKZString* IKZString::Substring(int offset) const
{
    CheckRange({offset, 0}, Length());
    return Substring(offset, Length() - offset);
}

Range IKZString::IndexOf(const IKZString* text, int offset, int count) const
{
    CheckRange({offset, count}, Length());
    const size_t found = StringUnits(this)->substr(offset, count).find(*StringUnits(text));
    if (count == 0 || found == std::u16string_view::npos)
        return {-1, 0};
    return {offset + static_cast<int>(found), text->Length()};
}

bool IKZString::StartsWith(const IKZString* text) const
{
    return StringUnits(this)->starts_with(*StringUnits(text));
}

bool IKZString::EndsWith(const IKZString* text) const
{
    return StringUnits(this)->ends_with(*StringUnits(text));
}

IKZMutableList* IKZString::Split(const IKZString* separator) const
{
    if (KZNullPtr::CheckNotNull(separator)->IsEmpty())
        KZIllegalArgument::Throw("Split: empty separator");
    IKZMutableList* pieces = IKZMutableList::Create();
    int start = 0;
    for (Range match; (match = IndexOf(separator, start, Length() - start)).offset >= 0;) {
        pieces->Add(Substring(start, match.offset - start));
        start = match.offset + match.count;
    }
    return pieces->Add(Substring(start));
}

IKZString* IKZString::ToLowerCase() const
{
    impl::UTF16BuilderT<> text;
    text.Append(this);
    text.ToLowerCase();
    return text.TakeString();
}

IKZString* IKZString::Trim()
{
    if (IsEmpty() || (!impl::IsWhiteSpace(CharAt(0)) && !impl::IsWhiteSpace(CharAt(Length() - 1))))
        return Create(this);
    impl::UTF16BuilderT<> text;
    text.Append(this);
    text.Trim();
    return text.TakeString();
}

int IKZString::IntValue() const
{
    return static_cast<int>(std::strtol(NumberTextOf(this).data(), nullptr, 10));
}

int IKZString::ParseInt(int radix) const
{
    NumberText text = NumberTextOf(this);
    char* end = text.data();
    const long value = std::strtol(text.data(), &end, radix);
    if (end == text.data())
        system::KZSysError::ThrowCall("strtol", EINVAL);
    return static_cast<int>(value);
}

double IKZString::DoubleValue() const
{
    return KZStrtod(NumberTextOf(this).data(), nullptr);
}

std::string ToUTF8(const IKZString* string)
{
    if (!string)
        return {};
    size_t length = 0;
    string->Encode(0, string->Length(), IKZEncoding::UTF8(), 0, nullptr, 0, length);
    std::string text(length, '\0');
    string->Encode(0, string->Length(), IKZEncoding::UTF8(), 0, text.data(), length, length);
    return text;
}

} // namespace kzfoundation::data
