#include "data/IKZNumber.h"

#include "data/IKZStringAppender.h"

#include <cmath>

namespace kzfoundation::data {

using namespace base;

class Int final : public IKZNumber {
public:
    explicit Int(int64_t value) : m_value(value) {}

    uint32_t Hash() const override
    {
        return m_value < 0 ? -static_cast<uint32_t>(m_value) : static_cast<uint32_t>(m_value);
    }
    void Describe(IKZStringAppender& out) const override { out.AppendFormat("%lld", m_value); }
    int32_t IntValue() const override { return static_cast<int32_t>(m_value); }
    int64_t LongValue() const override { return m_value; }
    double DoubleValue() const override { return static_cast<double>(m_value); }
    bool IsFloat() const override { return false; }
    bool IsLong() const override { return m_value != IntValue(); }

private:
    int64_t m_value;
};

class Double final : public IKZNumber {
public:
    explicit Double(double value) : m_value(value) {}

    uint32_t Hash() const override
    {
        constexpr double kModulus = 4294967295.0;
        double whole = 0;
        const double fraction = std::modf(std::fabs(m_value), &whole);
        return static_cast<uint32_t>(Truncated<int64_t>(std::fmod(whole, kModulus)) +
                                     Truncated<int64_t>(fraction * kModulus));
    }

    void Describe(IKZStringAppender& out) const override { out.AppendFormat("%f", m_value); }
    int32_t IntValue() const override { return Truncated<int32_t>(m_value); }
    int64_t LongValue() const override { return Truncated<int64_t>(m_value); }
    double DoubleValue() const override { return m_value; }
    bool IsFloat() const override { return true; }
    bool IsLong() const override { return true; }

private:
    double m_value;
};

KZRef<IKZNumber> IKZNumber::CreateRef(int64_t value)
{
    using Shared = KZStatic<Int>;
    static const Shared shared[] = {Shared(-1), Shared(0), Shared(1), Shared(2), Shared(3), Shared(4),
                                    Shared(5),  Shared(6), Shared(7), Shared(8), Shared(9)};
    if (value >= -1 && value <= 9)
        return shared[value + 1].Get();
    return MakeRef<Int>(value);
}

KZRef<IKZNumber> IKZNumber::CreateRef(double value)
{
    if (value == 0)
        return CreateRef(0);
    return MakeRef<Double>(value);
}

bool IKZNumber::Equals(const IKZType* other) const
{
    const auto* number = dynamic_cast<const IKZNumber*>(other);
    if (!number)
        return false;
    if (!IsFloat() && !number->IsFloat())
        return LongValue() == number->LongValue();
    return DoubleValue() == number->DoubleValue() || (std::isnan(DoubleValue()) && std::isnan(number->DoubleValue()));
}

} // namespace kzfoundation::data
