#pragma once

#include "base/KZRef.h"

namespace kzfoundation::data {

class IKZNumber : public IKZType {
public:
    static IKZNumber* Create(int32_t value) { return CreateRef(value).AutoRelease(); }
    static IKZNumber* Create(int64_t value) { return CreateRef(value).AutoRelease(); }
    static IKZNumber* Create(double value) { return CreateRef(value).AutoRelease(); }
    static base::KZRef<IKZNumber> CreateRef(int32_t value) { return CreateRef(int64_t{value}); }
    static base::KZRef<IKZNumber> CreateRef(int64_t value);
    // Zero, of either sign, becomes the integer 0.
    static base::KZRef<IKZNumber> CreateRef(double value);

    bool Equals(const IKZType* other) const override;

    virtual int32_t IntValue() const = 0;
    virtual int64_t LongValue() const = 0;
    virtual double DoubleValue() const = 0;
    virtual bool IsFloat() const = 0;
    // Whether IntValue may lose something.
    virtual bool IsLong() const = 0;
};

// Truncates toward zero. A value out of range gives the nearest limit, NaN gives 0.
template <std::signed_integral Integer>
Integer Truncated(double value)
{
    using Limits = std::numeric_limits<Integer>;
    if (value >= static_cast<double>(Limits::max()))
        return Limits::max();
    if (value > static_cast<double>(Limits::min()))
        return static_cast<Integer>(value);
    return value < 0 ? Limits::min() : 0;
}

} // namespace kzfoundation::data
