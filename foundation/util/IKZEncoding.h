#pragma once

#include "base/IKZType.h"

namespace kzfoundation::util {

// Converts between UTF-16 units and bytes. A conversion stops early when its output is full and answers how much
// input it consumed. With a null output, ASCII and UTF-8 only count.
class IKZEncoding : public IKZType {
public:
    static IKZEncoding* ASCII();
    static IKZEncoding* UTF8();
    static IKZEncoding* UTF16() { return UTF16LE(); }
    static IKZEncoding* UTF16LE();
    static IKZEncoding* UTF16BE();

    void Describe(data::IKZStringAppender& out) const override;

    // A unit that the encoding cannot hold becomes the `replacement` byte, or ends the conversion when that is 0.
    virtual size_t Encode(const char16_t* units, size_t count, int replacement, void* bytes, size_t size,
                          size_t& written) const = 0;
    virtual size_t Decode(const void* bytes, size_t length, char16_t* units, size_t size, size_t& produced) const = 0;
    virtual size_t EncodedLength(const char16_t* units, size_t count, int replacement) const;
    virtual size_t DecodedLength(const void* bytes, size_t length) const;
    virtual size_t MaxEncodedLength(size_t count) const = 0;
    virtual bool IsASCIICompatible() const = 0;
    virtual bool IsUnicode() const = 0;
    virtual char32_t MaxChar() const = 0;
    virtual data::IKZString* Name() const = 0;
};

} // namespace kzfoundation::util
