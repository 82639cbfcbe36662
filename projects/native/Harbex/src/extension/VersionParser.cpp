#include "extension/VersionParser.h"

#include <array>
#include <string_view>

namespace vora::extension {

namespace {

constexpr int kMaxVersionPart = 999'999'999;

int ParseInt(char16_t unit)
{
    if (unit < u'0' || unit > u'9')
        KZIllegalArgument::Throw("Wrong symbol '%c' in version: Must be a number", unit);
    return unit - u'0';
}

void EnsureVersionPartCanHaveOneMoreDigit(int part)
{
    if (part > kMaxVersionPart / 10)
        KZIllegalArgument::Throw("A version part may only have up to 9 digits (0 - 999999999)");
}

// Collects one version, a unit at a time.
class VersionBuilder {
public:
    // False for a dot that may not stand here.
    bool Take(char16_t unit)
    {
        if (unit == u'.')
            return !InSpecial() && EndNumber();
        if (InSpecial())
            AppendToSpecial(unit);
        else
            AppendDigit(unit);
        m_complete = true;
        return true;
    }

    // Whether the version may end here.
    bool IsComplete() const { return m_complete; }
    IVersion* Build() const { return IVersion::Version(m_numbers[0], m_numbers[1], m_numbers[2], m_special); }

private:
    bool InSpecial() const { return m_part == m_numbers.size(); }

    bool EndNumber()
    {
        ++m_part;
        return std::exchange(m_complete, false);
    }

    void AppendDigit(char16_t unit)
    {
        int& number = m_numbers[m_part];
        EnsureVersionPartCanHaveOneMoreDigit(number);
        number = number * 10 + ParseInt(unit);
    }

    void AppendToSpecial(char16_t unit)
    {
        if (!m_special)
            m_special = IKZMutableString::Create();
        m_special->AppendChar(unit);
    }

    std::array<int, 3> m_numbers{};
    IKZMutableString* m_special = nullptr;
    size_t m_part = 0;
    bool m_complete = false;
};

// Collects an opening bracket, two versions with a comma between them, and a closing bracket.
class RangeBuilder {
public:
    // False for a unit that may not stand here.
    bool Take(char16_t unit)
    {
        switch (m_phase) {
        case Phase::Start:
            m_lowerInclusive = unit == u'[';
            m_phase = Phase::Lower;
            return unit == u'[' || unit == u'(';
        case Phase::Lower:
            return unit == u',' ? End(m_lower, Phase::Upper) : TakeInto(m_lower, unit);
        case Phase::Upper:
            m_upperInclusive = unit == u']';
            return unit == u']' || unit == u')' ? End(m_upper, Phase::Closed) : TakeInto(m_upper, unit);
        case Phase::Closed:
            break;
        }
        return false;
    }

    bool IsComplete() const { return m_phase == Phase::Closed; }

    IVersionRange* Build() const
    {
        return IVersionRange::VersionRange(IBound::Bound(m_lower.Build(), m_lowerInclusive),
                                           IBound::Bound(m_upper.Build(), m_upperInclusive));
    }

private:
    enum class Phase { Start, Lower, Upper, Closed };

    static bool TakeInto(VersionBuilder& version, char16_t unit)
    {
        return std::u16string_view(u"[(,])").find(unit) == std::u16string_view::npos && version.Take(unit);
    }

    bool End(const VersionBuilder& version, Phase next)
    {
        m_phase = next;
        return version.IsComplete();
    }

    Phase m_phase = Phase::Start;
    VersionBuilder m_lower;
    VersionBuilder m_upper;
    bool m_lowerInclusive = false;
    bool m_upperInclusive = false;
};

template <class Builder>
auto* Parse(IKZString* text, const char* declaration)
{
    KZNullPtr::ThrowIfNull(text);
    Builder builder;
    for (int index = 0; index < text->Length(); ++index) {
        const char16_t unit = text->CharAt(index);
        if (!builder.Take(unit))
            KZIllegalArgument::Throw("Wrong symbol at pos %d ('%c) for %s '%@'", index, unit, declaration, text);
    }
    if (!builder.IsComplete())
        KZIllegalArgument::Throw("Invalid %s '%@'", declaration, text);
    return builder.Build();
}

} // namespace

void EnsureVersionPartValid(int part)
{
    if (part < 0)
        KZIllegalArgument::Throw("A version part may not be negative: %d", part);
    if (part > kMaxVersionPart)
        KZIllegalArgument::Throw("A version part may only have up to 9 digits (0 - 999999999): %d", part);
}

bool VersionParser::IsRange(IKZString* text)
{
    return KZNullPtr::CheckNotNull(text)->IndexOf(","_kz).offset >= 0;
}

IVersion* VersionParser::ParseVersion(IKZString* text)
{
    return Parse<VersionBuilder>(text, "version declaration");
}

IVersionRange* VersionParser::ParseVersionRange(IKZString* text)
{
    return Parse<RangeBuilder>(text, "ranged version declaration");
}

} // namespace vora::extension
