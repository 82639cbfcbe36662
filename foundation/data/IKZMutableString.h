#pragma once

#include "data/IKZString.h"

namespace kzfoundation::data {

// Every edit answers the string itself, and ends the life of pointers to its units.
class IKZMutableString : public IKZString {
public:
    static IKZMutableString* Create(int capacity = 0);
    static IKZMutableString* Create(const IKZString* string);

    virtual IKZMutableString* AppendBytes(const void* bytes, size_t length, util::IKZEncoding* encoding) = 0;
    virtual IKZMutableString* AppendFormatV(const char* format, FormatArguments arguments) = 0;
    virtual IKZMutableString* Insert(int index, const IKZString* string) = 0;
    virtual IKZMutableString* Insert(int index, const IKZString* string, int offset, int count) = 0;
    virtual IKZMutableString* Insert(int index, const char16_t* units) = 0;
    virtual IKZMutableString* Insert(int index, const char16_t* units, int count) = 0;
    virtual IKZMutableString* Delete(int offset, int count) = 0;
    virtual IKZMutableString* Clear() = 0;
    virtual IKZMutableString* Trim() = 0;
    virtual IKZMutableString* Replace(int offset, int count, const IKZString* string) = 0;
    // Moves the text into an immutable string and leaves this one empty.
    virtual base::KZRef<IKZString> TakeStringRef() = 0;

    IKZMutableString* Append(const IKZString* string) { return Insert(Length(), string); }
    IKZMutableString* AppendChar(char16_t unit) { return Insert(Length(), &unit, 1); }
    IKZMutableString* Set(const IKZString* string) { return Replace(0, Length(), string); }
    template <class... Args>
    IKZMutableString* AppendFormat(const char* format, const Args&... args)
    {
        return AppendFormatV(format, {args...});
    }
    // Answers the number of replacements.
    int ReplaceAll(const IKZString* find, const IKZString* replacement);
    IKZString* TakeString() { return TakeStringRef().AutoRelease(); }
};

} // namespace kzfoundation::data
