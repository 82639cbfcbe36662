#pragma once

#include "data/FormatArgument.h"

namespace kzfoundation::util {
class IKZEncoding;
}

namespace kzfoundation::data {

// The sink that descriptions and formatted text are written into.
class IKZStringAppender {
public:
    virtual ~IKZStringAppender() = default;

    virtual void Append(const void* bytes, size_t length, util::IKZEncoding* encoding) = 0;
    // Takes each byte as one character.
    virtual void AppendASCII(const char* characters, size_t length) = 0;
    virtual void Append(const IKZString* string, int offset, int count) = 0;
    virtual void Append(const char16_t* units, int count) = 0;

    void Append(const IKZString* string);
    void Append(const char* characters);

    // printf with "." as the decimal point in every locale, and two more conversions: "%@" writes an object's
    // description and "%&" its class name. "*" is not supported.
    void AppendFormatV(const char* format, FormatArguments arguments);
    template <class... Args>
    void AppendFormat(const char* format, const Args&... args)
    {
        AppendFormatV(format, {args...});
    }
};

} // namespace kzfoundation::data
