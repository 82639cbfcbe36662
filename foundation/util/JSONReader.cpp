#include "util/JSON.h"

#include "base/CLocale.h"
#include "data/IKZBool.h"
#include "data/IKZList.h"
#include "data/IKZMap.h"
#include "data/IKZNull.h"
#include "data/IKZNumber.h"
#include "impl/StringUnits.h"
#include "impl/UTF16Builder.h"
#include "system/KZSysError.h"
#include "util/Nesting.h"

#include <cstdlib>

namespace kzfoundation::util::JSON {

using namespace data;
using base::KZIllegalArgument;

namespace {

bool IsOneOf(char16_t unit, std::u16string_view units)
{
    return units.find(unit) != units.npos;
}

class Reader {
public:
    explicit Reader(std::u16string_view text) : m_rest(text) {}

    IKZType* ReadValue(char16_t first, Nesting nesting)
    {
        switch (first) {
        case '"':
            return ReadString();
        case '[':
            return ReadList(nesting.InnerOrThrow());
        case '{':
            return ReadMap(nesting.InnerOrThrow());
        case 't':
            return ReadLiteral(u"rue", IKZBool::True());
        case 'f':
            return ReadLiteral(u"alse", IKZBool::False());
        case 'n':
            return ReadLiteral(u"ull", IKZNull::Nil());
        default:
            Expect(IsOneOf(first, u"-0123456789"), "Bad JSON data");
            return ReadNumber(first);
        }
    }

    // The next character that is not white space.
    char16_t ReadToken()
    {
        char16_t unit = ReadChar();
        while (IsOneOf(unit, u"\t\n\r "))
            unit = ReadChar();
        return unit;
    }

private:
    static void Expect(bool condition, const char* message)
    {
        if (!condition)
            KZIllegalArgument::Throw(message);
    }

    char16_t ReadChar()
    {
        if (m_rest.empty())
            io::KZEndOfFile::Throw("Incomplete JSON data");
        return std::exchange(m_rest, m_rest.substr(1)).front();
    }

    IKZType* ReadLiteral(std::u16string_view rest, IKZType* value)
    {
        for (const char16_t expected : rest)
            Expect(ReadChar() == expected, "Bad JSON literal");
        return value;
    }

    IKZString* ReadString()
    {
        impl::UTF16BuilderT<> text;
        for (char16_t unit; (unit = ReadChar()) != '"';)
            text.AppendChar(unit == '\\' ? ReadEscape() : unit);
        return text.TakeString();
    }

    char16_t ReadEscape()
    {
        const char16_t unit = ReadChar();
        if (unit == 'u')
            return ReadUnicodeEscape();
        const size_t escape = std::u16string_view(u"\"/\\bfnrt").find(unit);
        if (escape == std::u16string_view::npos)
            KZIllegalArgument::Throw("Bad JSON escaped character '%C'", unit);
        return u"\"/\\\b\f\n\r\t"[escape];
    }

    char16_t ReadUnicodeEscape()
    {
        constexpr int kDigits = 4;
        char digits[kDigits + 1] = {};
        for (char& digit : std::span(digits, kDigits))
            digit = static_cast<char>(ReadChar());
        char* end = nullptr;
        const long value = std::strtol(digits, &end, 16);
        if (end != digits + kDigits)
            KZIllegalArgument::Throw("Bad unicode escape '\\u%s'", digits);
        return static_cast<char16_t>(value);
    }

    IKZNumber* ReadNumber(char16_t first)
    {
        std::string text(1, static_cast<char>(first));
        while (!m_rest.empty() && IsOneOf(m_rest.front(), u"+-.0123456789Ee"))
            text += static_cast<char>(ReadChar());

        char* end = nullptr;
        IKZNumber* number = text.find_first_of(".Ee") == text.npos
                                ? IKZNumber::Create(int64_t{std::strtoll(text.c_str(), &end, 10)})
                                : IKZNumber::Create(base::KZStrtod(text.c_str(), &end));
        if (*end)
            KZIllegalArgument::Throw("Bad JSON number '%s'", text);
        return number;
    }

    IKZList* ReadList(Nesting nesting)
    {
        IKZMutableList* list = IKZMutableList::Create();
        ReadItems(']', "Bad JSON list", [&](char16_t first) { list->Add(ReadValue(first, nesting)); });
        return list;
    }

    IKZMap* ReadMap(Nesting nesting)
    {
        IKZMutableMap* map = IKZMutableMap::Create();
        ReadItems('}', "Bad JSON map pair", [&](char16_t first) {
            Expect(first == '"', "Bad JSON map key");
            IKZString* key = ReadString();
            Expect(ReadToken() == ':', "Bad JSON map value");
            map->Add(key, ReadValue(ReadToken(), nesting));
        });
        return map;
    }

    // The items of a list or a map, separated by commas, up to `close`. Each item is read from its first character.
    template <class ReadItem>
    void ReadItems(char16_t close, const char* message, ReadItem readItem)
    {
        char16_t token = ReadToken();
        if (token == close)
            return;
        readItem(token);
        while ((token = ReadToken()) == ',')
            readItem(ReadToken());
        Expect(token == close, message);
    }

    std::u16string_view m_rest;
};

} // namespace

IKZType* Read(IKZString* text)
{
    const impl::StringUnits units(text);
    Reader reader(*units);
    return reader.ReadValue(reader.ReadToken(), {});
}

} // namespace kzfoundation::util::JSON
