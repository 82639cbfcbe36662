#pragma once

#include "base/KZException.h"

// The argument checks of strings and containers. Each throws before anything has changed.
namespace kzfoundation::base {

[[noreturn]] void ThrowNegativeSize();
[[noreturn]] void ThrowBadBuffer(int64_t length);

inline void CheckIndex(int64_t index, int64_t length)
{
    if (index < 0 || index >= length)
        KZOutOfRange::ThrowIndex(index, 0, length);
}

inline void CheckRange(Range range, int64_t length)
{
    if (range.offset < 0 || range.count < 0 || range.count > length - range.offset)
        KZOutOfRange::ThrowIndex(range.offset < length ? int64_t{range.offset} + range.count : range.offset, 0, length);
}

inline void CheckSize(int64_t size)
{
    if (size < 0)
        ThrowNegativeSize();
}

// A null buffer is fine for a length of 0.
inline void CheckBuffer(const void* buffer, int64_t length)
{
    if (length < 0 || (length > 0 && !buffer))
        ThrowBadBuffer(length);
}

} // namespace kzfoundation::base
