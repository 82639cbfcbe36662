#pragma once

#include "base/KZRef.h"

namespace kzfoundation {

// Seconds since 1970-01-01 00:00 UTC.
using kz_absolute_time_t = double;
// Seconds.
using kz_time_interval_t = double;

} // namespace kzfoundation

namespace kzfoundation::util {

kz_absolute_time_t CurrentTime();

class IKZDate : public IKZType {
public:
    static IKZDate* Create(kz_absolute_time_t seconds) { return CreateRef(seconds).AutoRelease(); }
    static base::KZRef<IKZDate> CreateRef(kz_absolute_time_t seconds);

    virtual kz_absolute_time_t Seconds() const = 0;
    // Rounded half away from zero.
    virtual int64_t Milliseconds() const = 0;

    bool IsAfter(const IKZDate* other) const;
};

} // namespace kzfoundation::util
