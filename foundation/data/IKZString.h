#pragma once

#include "data/FormatArgument.h"
#include "util/IKZCloning.h"

namespace kzfoundation {

struct Range {
    int offset;
    int count;

    bool operator==(const Range&) const = default;
};

namespace base {
class IKZAllocator;
}
namespace system {
class PlatformString;
}
namespace util {
class IKZEncoding;
}

} // namespace kzfoundation

namespace kzfoundation::data {

class IKZMutableList;

// Text as UTF-16 units. Bytes are UTF-8 wherever no encoding is named; bytes that do not decode throw
// KZIllegalArgument.
class IKZString : public util::IKZCloning {
public:
    static IKZString* Create(const char* text);
    static IKZString* Create(std::string_view text);
    static IKZString* Create(const char* bytes, size_t length);
    static IKZString* Create(const char* text, util::IKZEncoding* encoding);
    static IKZString* Create(const void* bytes, size_t length, util::IKZEncoding* encoding);
    static IKZString* Create(const char16_t* units, int count);
    static IKZString* Create(IKZString* string);
    static IKZString* Create(const system::PlatformString& string);
    static IKZString* Create(int value);
    static IKZString* Create(double value);
    static base::KZRef<IKZString> CreateRef(std::string_view text);
    static base::KZRef<IKZString> CreateRef(const void* bytes, size_t length, util::IKZEncoding* encoding);
    static base::KZRef<IKZString> CreateRef(IKZString* string);
    static system::PlatformString CreateCFString(const IKZString* string);

    // Takes over zero-terminated units that `allocator` owns.
    static IKZString* Wrap(char16_t* units, base::IKZAllocator* allocator);

    // The one static string for characters that live as long as the process. "text"_kz is the short form.
    static IKZString* Literal(const char* characters, size_t length);
    static IKZString* Literal(const char* characters);
    static IKZString* Empty();

    // See IKZStringAppender::AppendFormatV.
    static IKZString* FormatV(const char* format, FormatArguments arguments);
    static base::KZRef<IKZString> FormatRefV(const char* format, FormatArguments arguments);
    template <class... Args>
    static IKZString* Format(const char* format, const Args&... args)
    {
        return FormatV(format, {args...});
    }
    template <class... Args>
    static base::KZRef<IKZString> FormatRef(const char* format, const Args&... args)
    {
        return FormatRefV(format, {args...});
    }

    bool Equals(const IKZType* other) const override;
    // Reads the length and at most the first and last eight units.
    uint32_t Hash() const override;
    void Describe(IKZStringAppender& out) const override;

    virtual int Length() const = 0;
    virtual char16_t CharAt(int index) const = 0;
    virtual void GetChars(char16_t* buffer, int offset, int count) const;
    // Zero-terminated units, good until the string changes or the current pool drains.
    virtual const char16_t* UTF16() const;
    // The string's own units; null when it does not keep them in one piece.
    virtual const char16_t* Characters() const = 0;
    // Answers the units consumed. Without a buffer it only counts the bytes.
    virtual int Encode(int offset, int count, util::IKZEncoding* encoding, int replacement, void* buffer, size_t size,
                       size_t& bytesUsed) const;
    // False when the text was cut, or has a unit that the encoding cannot hold.
    virtual bool GetCString(char* buffer, size_t size, util::IKZEncoding* encoding) const;
    // Good until the current pool drains.
    virtual const char* CString(util::IKZEncoding* encoding) const;
    virtual const char* CString() const;

    bool IsEmpty() const { return Length() == 0; }
    void GetChars(char16_t* buffer) const { GetChars(buffer, 0, Length()); }
    IKZString* Concat(const IKZString* other) const;
    IKZString* Substring(int offset, int count) const;
    IKZString* Substring(int offset) const;
    // The offset is -1 when the text is absent.
    Range IndexOf(const IKZString* text, int offset, int count) const;
    Range IndexOf(const IKZString* text) const { return IndexOf(text, 0, Length()); }
    bool StartsWith(const IKZString* text) const;
    bool EndsWith(const IKZString* text) const;
    // Empty pieces are kept.
    IKZMutableList* Split(const IKZString* separator) const;
    IKZString* ToLowerCase() const;
    IKZString* Trim();

    // These read a number from the start of the text. Only ParseInt throws when there is none.
    int IntValue() const;
    int ParseInt(int radix = 10) const;
    double DoubleValue() const;
};

// Null gives the empty text.
std::string ToUTF8(const IKZString* string);

inline namespace literals {

template <size_t Size>
struct LiteralText {
    consteval LiteralText(const char (&text)[Size]) { std::char_traits<char>::copy(characters, text, Size); }
    char characters[Size]{};
};

template <LiteralText Text>
IKZString* operator""_kz()
{
    static IKZString* const literal = IKZString::Literal(Text.characters, sizeof Text.characters - 1);
    return literal;
}

} // namespace literals

} // namespace kzfoundation::data
