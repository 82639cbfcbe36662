#include "data/IKZStringAppender.h"

#include "base/CLocale.h"
#include "base/KZException.h"
#include "util/IKZEncoding.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace kzfoundation::data {

using base::KZIllegalArgument;
using base::KZNullPtr;

namespace {

constexpr size_t kMaxSpecLength = 14;

[[noreturn]] void ThrowInvalidSpec()
{
    KZIllegalArgument::Throw("Invalid format spec");
}

bool IsOneOf(char character, std::string_view characters)
{
    return characters.find(character) != std::string_view::npos;
}

// One conversion, from its "%" to its conversion character.
struct Spec {
    // The "%", the flags, the width and the precision.
    std::string_view prefix;
    bool alignLeft = false;
    size_t width = 0;
    size_t precision = std::string_view::npos;
    bool isLong = false;
    int shortCount = 0;
    char conversion = 0;
};

size_t ReadCount(const char*& next, const char* what)
{
    if (*next == '*')
        KZIllegalArgument::Throw("'*' not supported as field %s", what);
    size_t count = 0;
    while (*next >= '0' && *next <= '9')
        count = count * 10 + (*next++ - '0');
    return count;
}

Spec ReadSpec(const char*& next)
{
    Spec spec;
    const char* start = next++;
    for (; IsOneOf(*next, " #+-"); ++next)
        spec.alignLeft |= *next == '-';
    spec.width = ReadCount(next, "width");
    if (*next == '.')
        spec.precision = ReadCount(++next, "precision");
    spec.prefix = {start, next};
    for (; IsOneOf(*next, "hl"); ++next) {
        spec.isLong |= *next == 'l';
        spec.shortCount += *next == 'h';
    }
    spec.conversion = *next++;
    if (!IsOneOf(spec.conversion, "&@CScsdiouxXeEfgGpn") || static_cast<size_t>(next - start) > kMaxSpecLength)
        ThrowInvalidSpec();
    return spec;
}

bool IsWellFormedUTF8(std::string_view text)
{
    int expected = 0;
    for (const char character : text) {
        const int ones = std::countl_one(static_cast<unsigned char>(character));
        if (ones > 4 || (ones == 1) != (expected > 0))
            return false;
        expected = ones == 1 ? expected - 1 : std::max(ones - 1, 0);
    }
    return expected == 0;
}

// Writes one argument. Where the conversion does not fit the argument's type, the type decides.
class Converter {
public:
    Converter(IKZStringAppender& out, const Spec& spec) : m_out(out), m_spec(spec) {}

    void operator()(std::nullptr_t) { m_out.Append("(null)"); }
    void operator()(const char16_t* text) { WriteText(text, Shown(text)); }
    void operator()(const char* text) { WriteText(text, Shown(text)); }
    void operator()(std::string_view text) { WriteText(text.data(), text); }

    void operator()(int64_t value)
    {
        if (Is("cC")) {
            const auto unit = static_cast<char16_t>(Is("c") ? value & 0xFF : value);
            m_out.Append(&unit, 1);
        } else if (Is("eEfgG")) {
            (*this)(static_cast<double>(value));
        } else if (!Is("diouxX")) {
            Print("ll", 'd', static_cast<long long>(value));
        } else if (m_spec.isLong) {
            Print("ll", m_spec.conversion, static_cast<long long>(value));
        } else {
            Print(std::string_view("hh").substr(0, m_spec.shortCount), m_spec.conversion, static_cast<int>(value));
        }
    }

    void operator()(double value) { Print("", Is("eEfgG") ? m_spec.conversion : 'f', value); }

    void operator()(const IKZType* object)
    {
        if (Is("&pn"))
            (*this)(FormatArgument::Typed{object, &typeid(*object)});
        else
            object->Describe(m_out);
    }

    void operator()(FormatArgument::Typed object)
    {
        if (Is("pn"))
            (*this)(object.address);
        else
            util::Demangle(object.type->name(), m_out);
    }

    void operator()(const void* pointer)
    {
        // "%n" takes its argument and does nothing with it.
        if (!Is("n"))
            Print("", 'p', pointer);
    }

private:
    bool Is(std::string_view conversions) const { return IsOneOf(m_spec.conversion, conversions); }

    // With a precision the text need not be terminated, so no unit after the last one shown is read.
    template <class Unit>
    std::basic_string_view<Unit> Shown(const Unit* text) const
    {
        size_t length = 0;
        while (length < m_spec.precision && text[length] != 0)
            ++length;
        return {text, length};
    }

    template <class Text>
    void WriteText(const void* address, Text text)
    {
        if (Is("pn"))
            return (*this)(address);
        text = text.substr(0, m_spec.precision);
        if (!m_spec.alignLeft)
            Pad(text.size());
        Write(text);
        if (m_spec.alignLeft)
            Pad(text.size());
    }

    void Write(std::u16string_view text) { m_out.Append(text.data(), static_cast<int>(text.size())); }

    // Paths and messages arrive as UTF-8. Other bytes must not make a message fail, so each becomes a character.
    void Write(std::string_view text)
    {
        if (IsWellFormedUTF8(text))
            m_out.Append(text.data(), text.size(), util::IKZEncoding::UTF8());
        else
            m_out.AppendASCII(text.data(), text.size());
    }

    void Pad(size_t length)
    {
        for (; length < m_spec.width; ++length)
            m_out.AppendASCII(" ", 1);
    }

    template <class Value>
    void Print(std::string_view modifier, char conversion, Value value)
    {
        char format[kMaxSpecLength + 3] = {};
        *std::ranges::copy(modifier, std::ranges::copy(m_spec.prefix, format).out).out = conversion;
        char text[256] = {};
        base::KZSnprintf(text, sizeof text, format, value);
        m_out.Append(text);
    }

    IKZStringAppender& m_out;
    const Spec& m_spec;
};

} // namespace

void IKZStringAppender::Append(const IKZString* string)
{
    Append(string, 0, KZNullPtr::CheckNotNull(string)->Length());
}

void IKZStringAppender::Append(const char* characters)
{
    AppendASCII(characters, std::strlen(KZNullPtr::CheckNotNull(characters)));
}

void IKZStringAppender::AppendFormatV(const char* format, FormatArguments arguments)
{
    const FormatArgument* argument = arguments.begin();
    for (const char* next = KZNullPtr::CheckNotNull(format);;) {
        const size_t plain = std::strcspn(next, "%");
        AppendASCII(next, plain);
        next += plain;
        if (!next[0] || !next[1])
            return;
        if (next[1] == '%') {
            AppendASCII(next, 1);
            next += 2;
            continue;
        }
        const Spec spec = ReadSpec(next);
        if (argument == arguments.end())
            ThrowInvalidSpec();
        std::visit(Converter(*this, spec), argument++->Get());
    }
}

} // namespace kzfoundation::data
