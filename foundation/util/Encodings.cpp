#include "util/IKZEncoding.h"

#include "data/IKZString.h"
#include "data/IKZStringAppender.h"

#include <algorithm>
#include <bit>

namespace kzfoundation::util {

using namespace data;

namespace {

constexpr char32_t kMaxCodePoint = 0x10FFFF;
constexpr char32_t kReplacementCharacter = 0xFFFD;
constexpr char32_t kFirstPairedPoint = 0x10000;
constexpr char16_t kHighSurrogates = 0xD800;
constexpr char16_t kLowSurrogates = 0xDC00;

bool IsSurrogate(char16_t unit, char16_t kind)
{
    return (unit & 0xFC00) == kind;
}

size_t SequenceLength(uint8_t lead)
{
    return lead < 0xC0 ? 1 : std::min(std::countl_one(lead), 6);
}

// Lenient by design: the bytes after the lead are taken as they come.
char32_t DecodeSequence(const uint8_t* bytes, size_t length)
{
    constexpr char32_t kMarkerBits[] = {0, 0x3080, 0xE2080, 0x3C82080};
    if (length > std::size(kMarkerBits))
        return kReplacementCharacter;
    char32_t point = 0;
    for (size_t i = 0; i < length; ++i)
        point = (point << 6) + bytes[i];
    point -= kMarkerBits[length - 1];
    return point <= kMaxCodePoint ? point : kReplacementCharacter;
}

void EncodeSequence(char32_t point, uint8_t* bytes, size_t length)
{
    constexpr uint8_t kLeads[] = {0x00, 0xC0, 0xE0, 0xF0};
    for (size_t i = length - 1; i > 0; --i, point >>= 6)
        bytes[i] = 0x80 | (point & 0x3F);
    bytes[0] = static_cast<uint8_t>(kLeads[length - 1] | point);
}

} // namespace

class ASCII final : public IKZEncoding {
public:
    size_t Encode(const char16_t* units, size_t count, int replacement, void* bytes, size_t size,
                  size_t& written) const override
    {
        for (written = 0; written < std::min(count, size); ++written) {
            const bool fits = units[written] <= MaxChar();
            if (!fits && !replacement)
                break;
            if (bytes)
                static_cast<uint8_t*>(bytes)[written] = static_cast<uint8_t>(fits ? units[written] : replacement);
        }
        return written;
    }

    size_t Decode(const void* bytes, size_t length, char16_t* units, size_t size, size_t& produced) const override
    {
        produced = units ? std::min(length, size) : length;
        if (units)
            std::copy_n(static_cast<const uint8_t*>(bytes), produced, units);
        return produced;
    }

    size_t MaxEncodedLength(size_t count) const override { return count; }
    bool IsASCIICompatible() const override { return true; }
    bool IsUnicode() const override { return false; }
    char32_t MaxChar() const override { return 0x7F; }
    IKZString* Name() const override { return "US-ASCII"_kz; }
};

class Unicode : public IKZEncoding {
public:
    bool IsUnicode() const override { return true; }
    char32_t MaxChar() const override { return kMaxCodePoint; }
};

class UTF8 final : public Unicode {
public:
    // A lone surrogate is encoded like any other unit, so nothing is ever replaced.
    size_t Encode(const char16_t* units, size_t count, int, void* bytes, size_t size, size_t& written) const override
    {
        size_t next = 0;
        size_t used = 0;
        while (next < count) {
            char32_t point = units[next];
            const bool isPair = IsSurrogate(units[next], kHighSurrogates) && next + 1 < count &&
                                IsSurrogate(units[next + 1], kLowSurrogates);
            if (isPair)
                point = kFirstPairedPoint + ((point - kHighSurrogates) << 10) + (units[next + 1] - kLowSurrogates);
            const size_t length = point < 0x80 ? 1 : point < 0x800 ? 2 : isPair ? 4 : 3;
            if (size - used < length)
                break;
            if (bytes)
                EncodeSequence(point, static_cast<uint8_t*>(bytes) + used, length);
            used += length;
            next += isPair ? 2 : 1;
        }
        written = used;
        return next;
    }

    size_t Decode(const void* input, size_t length, char16_t* units, size_t size, size_t& produced) const override
    {
        const auto* bytes = static_cast<const uint8_t*>(input);
        size_t next = 0;
        size_t used = 0;
        while (next < length) {
            const size_t sequence = SequenceLength(bytes[next]);
            if (length - next < sequence)
                break;
            const char32_t point = sequence == 1 ? bytes[next] : DecodeSequence(bytes + next, sequence);
            const size_t count = point < kFirstPairedPoint ? 1 : 2;
            if (size - used < count)
                break;
            if (units)
                Store(point, units + used);
            used += count;
            next += sequence;
        }
        produced = used;
        return next;
    }

    size_t MaxEncodedLength(size_t count) const override { return 3 * count; }
    bool IsASCIICompatible() const override { return true; }
    IKZString* Name() const override { return "UTF-8"_kz; }

private:
    static void Store(char32_t point, char16_t* units)
    {
        if (point < kFirstPairedPoint) {
            units[0] = static_cast<char16_t>(point);
        } else {
            units[0] = static_cast<char16_t>(kHighSurrogates + ((point - kFirstPairedPoint) >> 10));
            units[1] = static_cast<char16_t>(kLowSurrogates + (point & 0x3FF));
        }
    }
};

class UTF16 : public Unicode {
public:
    size_t Encode(const char16_t* units, size_t count, int, void* output, size_t size, size_t& written) const override
    {
        auto* bytes = static_cast<uint8_t*>(output);
        const size_t low = LowByteIndex();
        count = std::min(count, size / 2);
        for (size_t i = 0; i < count; ++i) {
            bytes[2 * i + low] = units[i] & 0xFF;
            bytes[2 * i + 1 - low] = units[i] >> 8;
        }
        written = 2 * count;
        return count;
    }

    size_t Decode(const void* input, size_t length, char16_t* units, size_t size, size_t& produced) const override
    {
        const auto* bytes = static_cast<const uint8_t*>(input);
        const size_t low = LowByteIndex();
        produced = std::min(length / 2, size);
        for (size_t i = 0; i < produced; ++i)
            units[i] = static_cast<char16_t>(bytes[2 * i + low] | (bytes[2 * i + 1 - low] << 8));
        return 2 * produced;
    }

    size_t EncodedLength(const char16_t*, size_t count, int) const override { return 2 * count; }
    size_t DecodedLength(const void*, size_t length) const override { return length / 2; }
    size_t MaxEncodedLength(size_t count) const override { return 2 * count; }
    bool IsASCIICompatible() const override { return false; }
    IKZString* Name() const override { return "UTF-16LE"_kz; }

private:
    virtual size_t LowByteIndex() const { return 0; }
};

class UTF16_Flipped final : public UTF16 {
public:
    IKZString* Name() const override { return "UTF-16BE"_kz; }

private:
    size_t LowByteIndex() const override { return 1; }
};

IKZEncoding* IKZEncoding::ASCII()
{
    return SharedInstance<util::ASCII>();
}

IKZEncoding* IKZEncoding::UTF8()
{
    return SharedInstance<util::UTF8>();
}

IKZEncoding* IKZEncoding::UTF16LE()
{
    return SharedInstance<util::UTF16>();
}

IKZEncoding* IKZEncoding::UTF16BE()
{
    return SharedInstance<UTF16_Flipped>();
}

void IKZEncoding::Describe(IKZStringAppender& out) const
{
    out.Append(Name());
}

size_t IKZEncoding::EncodedLength(const char16_t* units, size_t count, int replacement) const
{
    size_t written = 0;
    Encode(units, count, replacement, nullptr, SIZE_MAX, written);
    return written;
}

size_t IKZEncoding::DecodedLength(const void* bytes, size_t length) const
{
    size_t produced = 0;
    Decode(bytes, length, nullptr, SIZE_MAX, produced);
    return produced;
}

} // namespace kzfoundation::util
