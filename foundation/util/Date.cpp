#include "util/IKZDate.h"

#include "base/KZException.h"
#include "data/IKZNumber.h"
#include "data/IKZStringAppender.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace kzfoundation::util {

using data::Truncated;

class Date final : public IKZDate {
public:
    explicit Date(kz_absolute_time_t seconds) : m_seconds(seconds) {}

    bool Equals(const IKZType* other) const override
    {
        const auto* date = dynamic_cast<const IKZDate*>(other);
        return date == this || (date && date->Seconds() == m_seconds);
    }

    void Describe(data::IKZStringAppender& out) const override
    {
        const auto time = Truncated<time_t>(m_seconds);
        char text[32];
        out.AppendFormat("%.24s", ctime_r(&time, text));
    }

    uint32_t Hash() const override { return static_cast<uint32_t>(Truncated<int64_t>(m_seconds)); }
    kz_absolute_time_t Seconds() const override { return m_seconds; }
    int64_t Milliseconds() const override { return Truncated<int64_t>(std::round(m_seconds * 1000)); }

private:
    kz_absolute_time_t m_seconds;
};

kz_absolute_time_t CurrentTime()
{
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

base::KZRef<IKZDate> IKZDate::CreateRef(kz_absolute_time_t seconds)
{
    return base::MakeRef<Date>(seconds);
}

bool IKZDate::IsAfter(const IKZDate* other) const
{
    return Seconds() > base::KZNullPtr::CheckNotNull(other)->Seconds();
}

} // namespace kzfoundation::util
