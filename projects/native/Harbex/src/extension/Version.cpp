#include "extension/IVersion.h"

#include "extension/VersionParser.h"

#include <compare>
#include <tuple>

namespace vora::extension {

namespace {

std::strong_ordering Compare(const IVersion* a, const IVersion* b)
{
    const auto key = [](const IVersion* version) {
        return std::tuple(version->GetMajor(), version->GetMinor(), version->GetMicro(), ToUTF8(version->GetSpecial()));
    };
    return key(a) <=> key(KZNullPtr::CheckNotNull(b));
}

class Version final : public IVersion {
public:
    Version(int major, int minor, int micro, IKZString* special) : m_major(major), m_minor(minor), m_micro(micro)
    {
        for (int part : {major, minor, micro})
            EnsureVersionPartValid(part);
        if (special)
            m_special = IKZString::CreateRef(special);
    }

    int GetMajor() const override { return m_major; }
    int GetMinor() const override { return m_minor; }
    int GetMicro() const override { return m_micro; }
    IKZString* GetSpecial() const override { return m_special; }

    using IVersion::Equals;
    bool Equals(const IVersion* other) const override { return std::is_eq(Compare(this, other)); }
    bool IsGreaterThan(const IVersion* other) const override { return std::is_gt(Compare(this, other)); }
    bool IsLessThan(const IVersion* other) const override { return std::is_lt(Compare(this, other)); }

    void Describe(IKZStringAppender& out) const override
    {
        out.AppendFormat("%d.%d.%d", m_major, m_minor, m_micro);
        if (m_special)
            out.AppendFormat(".%@", m_special);
    }

private:
    int m_major;
    int m_minor;
    int m_micro;
    KZRef<IKZString> m_special;
};

class Bound final : public IBound {
public:
    Bound(IVersion* version, bool inclusive) : m_version(KZNullPtr::CheckNotNull(version)), m_inclusive(inclusive) {}

    IVersion* GetVersion() const override { return m_version; }
    bool IsInclusive() const override { return m_inclusive; }

private:
    KZRef<IVersion> m_version;
    bool m_inclusive;
};

class VersionRange final : public IVersionRange {
public:
    VersionRange(IBound* lower, IBound* upper) : m_lower(KZNullPtr::CheckNotNull(lower)), m_upper(upper) {}

    IBound* GetLowerBound() const override { return m_lower; }
    IBound* GetUpperBound() const override { return m_upper; }

    bool Contains(const IVersion* version) const override
    {
        return (version->IsGreaterThan(m_lower->GetVersion()) || Includes(m_lower, version)) &&
               (!m_upper || version->IsLessThan(m_upper->GetVersion()) || Includes(m_upper, version));
    }

    void Describe(IKZStringAppender& out) const override
    {
        if (!m_upper)
            return m_lower->GetVersion()->Describe(out);
        out.AppendFormat("%s%@,%@%s", m_lower->IsInclusive() ? "[" : "(", m_lower->GetVersion(), m_upper->GetVersion(),
                         m_upper->IsInclusive() ? "]" : ")");
    }

private:
    static bool Includes(const IBound* bound, const IVersion* version)
    {
        return bound->IsInclusive() && version->Equals(bound->GetVersion());
    }

    KZRef<IBound> m_lower;
    KZRef<IBound> m_upper;
};

} // namespace

IVersion* IVersion::Version(int major, int minor, int micro, IKZString* special)
{
    return MakeAutoReleased<extension::Version>(major, minor, micro, special);
}

IVersion* IVersion::Version(IKZString* text)
{
    return VersionParser::ParseVersion(text);
}

IBound* IBound::Bound(IVersion* version, bool inclusive)
{
    return MakeAutoReleased<extension::Bound>(version, inclusive);
}

IVersionRange* IVersionRange::VersionRange(IBound* lower, IBound* upper)
{
    return MakeAutoReleased<extension::VersionRange>(lower, upper);
}

IVersionRange* IVersionRange::VersionRange(IVersion* version)
{
    return VersionRange(IBound::Bound(version, true), nullptr);
}

IVersionRange* IVersionRange::VersionRange(IKZString* text)
{
    return VersionParser::IsRange(text) ? VersionParser::ParseVersionRange(text)
                                        : VersionRange(IVersion::Version(text));
}

} // namespace vora::extension
