#include "XmlPlist.h"

#include "PlistSize.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <glib.h>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {
namespace {

// Of the text between '&' and ';': the five names of XML, and a character by its number as libplist takes it, which
// refuses the NUL and what lies beyond Unicode but keeps a lone surrogate.
std::optional<gunichar> CharacterOf(std::string_view name)
{
    constexpr std::pair<std::string_view, char> kNamed[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    const auto named = std::ranges::find(kNamed, name, &std::pair<std::string_view, char>::first);
    if (named != std::end(kNamed))
        return named->second;
    if (!name.starts_with('#'))
        return std::nullopt;
    name.remove_prefix(1);
    const bool isHex = name.starts_with('x') || name.starts_with('X');
    name.remove_prefix(isHex);
    if (name.empty())
        return std::nullopt;
    gunichar character = 0;
    for (const char digit : name) {
        const int value = isHex ? g_ascii_xdigit_value(digit) : g_ascii_digit_value(digit);
        character = character * (isHex ? 16 : 10) + value;
        if (value < 0 || character > 0x10FFFF)
            return std::nullopt;
    }
    return character != 0 ? std::optional(character) : std::nullopt;
}

// Appends the text that character data stands for. False at a reference that libplist refuses.
bool AppendText(std::string_view run, std::string& text)
{
    for (size_t at = 0;;) {
        const size_t reference = std::min(run.find('&', at), run.size());
        text.append(run.substr(at, reference - at));
        if (reference == run.size())
            return true;
        const size_t end = run.find(';', reference);
        const auto character =
            end != run.npos ? CharacterOf(run.substr(reference + 1, end - reference - 1)) : std::nullopt;
        if (!character)
            return false;
        char bytes[6];
        text.append(bytes, g_unichar_to_utf8(*character, bytes));
        at = end + 1;
    }
}

bool IsBlank(std::string_view text)
{
    return text.find_first_not_of(" \t\r\n") == text.npos;
}

// Base64 in lines, as libplist reads it: a character outside the alphabet is passed over, and of each group of four,
// a byte is kept only where neither of the two characters that it takes bits from is '='.
std::string DataOf(std::string_view text)
{
    constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string data;
    int group[4];
    int count = 0;
    for (const char character : text) {
        const size_t value = character == '=' ? kAlphabet.size() : kAlphabet.find(character);
        if (value == kAlphabet.npos)
            continue;
        group[count++] = int(value);
        if (count < 4)
            continue;
        count = 0;
        for (int index = 0; index < 3; ++index) {
            const int high = group[index];
            const int low = group[index + 1];
            if (high < 64 && low < 64)
                data += char(high << (2 + 2 * index) | low >> (4 - 2 * index));
        }
    }
    return data;
}

// Seconds since 2001 of "2001-01-01T00:00:00Z", in universal time, read as libplist reads it: after leading white
// space, what can be read of that form counts, unless what is left is shorter than "2001-01-01T" or longer than 31
// bytes, which counts as the start of 1970.
double DateOf(const std::string& text)
{
    constexpr double kSince1970 = 978307200;
    const size_t start = std::min(text.find_first_not_of(" \t\r\n"), text.size());
    std::tm time{};
    if (text.size() - start < sizeof "2001-01-01T" - 1 || text.size() - start > 31)
        return -kSince1970;
    strptime(text.c_str() + start, "%Y-%m-%dT%H:%M:%SZ", &time);
    return double(timegm(&time)) - kSince1970;
}

// What libplist's reader makes of an integer's text: one '-' may lead, and the rest is read in any base C knows.
// Values beyond the signed range are kept unsigned, in sixteen bytes.
std::pair<uint64_t, bool> IntegerOf(const std::string& text)
{
    const bool isNegative = text.starts_with('-');
    const uint64_t value = std::strtoull(text.c_str() + isNegative, nullptr, 0);
    if (isNegative)
        return {uint64_t(0) - value, false};
    return {value, value > uint64_t(INT64_MAX)};
}

// Writes objects one after the other, each container after what it holds, with references of four bytes.
class BinaryList {
public:
    using Ref = uint32_t;

    Ref Add(int kind, std::string_view bytes, uint64_t count)
    {
        const Ref ref = Begin();
        AddMarker(kind, count);
        m_bytes.append(bytes);
        return ref;
    }

    Ref AddNumber(int kind, uint64_t bits, bool isWide)
    {
        const Ref ref = Begin();
        m_bytes += char(kind << 4 | (isWide ? 4 : 3));
        if (isWide)
            m_bytes.append(8, '\0');
        AppendBigEndian(bits, 8);
        return ref;
    }

    Ref AddReal(int kind, double value) { return AddNumber(kind, std::bit_cast<uint64_t>(value), false); }

    Ref AddBoolean(bool value)
    {
        const Ref ref = Begin();
        m_bytes += value ? '\x09' : '\x08';
        return ref;
    }

    // A dictionary's references are those of its keys and then of its values.
    Ref AddContainer(int kind, const std::vector<Ref>& refs, uint64_t count)
    {
        const Ref ref = Begin();
        AddMarker(kind, count);
        for (const Ref item : refs)
            AppendBigEndian(item, sizeof(Ref));
        return ref;
    }

    std::string Finish(Ref root)
    {
        const uint64_t table = m_bytes.size();
        for (const uint64_t offset : m_offsets)
            AppendBigEndian(offset, 8);
        m_bytes.append(6, '\0');
        m_bytes += char(8);
        m_bytes += char(sizeof(Ref));
        AppendBigEndian(m_offsets.size(), 8);
        AppendBigEndian(root, 8);
        AppendBigEndian(table, 8);
        return std::move(m_bytes);
    }

private:
    Ref Begin()
    {
        m_offsets.push_back(m_bytes.size());
        return Ref(m_offsets.size() - 1);
    }

    void AppendBigEndian(uint64_t value, int size)
    {
        for (int shift = 8 * (size - 1); shift >= 0; shift -= 8)
            m_bytes += char(value >> shift);
    }

    // A count from fifteen on follows the marker as an integer object.
    void AddMarker(int kind, uint64_t count)
    {
        m_bytes += char(kind << 4 | std::min<uint64_t>(count, 0xF));
        if (count >= 0xF) {
            m_bytes += '\x13';
            AppendBigEndian(count, 8);
        }
    }

    std::string m_bytes = "bplist00";
    std::vector<uint64_t> m_offsets;
};

enum class Element { None, Plist, Dict, Array, Key, String, Integer, Real, Date, Data, True, False };

Element ElementOf(std::string_view name)
{
    constexpr std::pair<std::string_view, Element> kNames[] = {
        {"plist", Element::Plist},   {"dict", Element::Dict},       {"array", Element::Array}, {"key", Element::Key},
        {"string", Element::String}, {"integer", Element::Integer}, {"real", Element::Real},   {"date", Element::Date},
        {"data", Element::Data},     {"true", Element::True},       {"false", Element::False}};
    const auto found = std::ranges::find(kNames, name, &std::pair<std::string_view, Element>::first);
    return found != std::end(kNames) ? found->second : Element::None;
}

// Follows the elements of the list and writes each value as soon as it is whole.
class Reader {
public:
    std::optional<std::string> Read(std::string_view xml)
    {
        for (size_t at = 0; at < xml.size();) {
            const size_t markup = std::min(xml.find('<', at), xml.size());
            if (!Text(xml.substr(at, markup - at)))
                return std::nullopt;
            if (markup == xml.size())
                break;
            const size_t end = MarkupEnd(xml, markup);
            if (end == xml.npos ||
                !(m_root ? Trailing(xml.substr(markup, end - markup)) : Markup(xml.substr(markup, end - markup))))
                return std::nullopt;
            at = end;
        }
        if (!m_root || m_isInPlist)
            return std::nullopt;
        return m_list.Finish(*m_root);
    }

private:
    using Ref = BinaryList::Ref;

    struct Container {
        bool isDict = false;
        // Of a dictionary, the places of its keys, so that a key held twice keeps its first place.
        std::vector<Ref> keys;
        std::vector<Ref> values;
        std::unordered_map<std::string, size_t> places;
        std::optional<std::string> key;
    };

    // Comments, the declaration, the document type and instructions say nothing of the values. Other markup that
    // begins "<!" is refused, as libplist refuses it.
    static bool IsAside(std::string_view markup)
    {
        return markup.starts_with("<?") || markup.starts_with("<!--") || markup.starts_with("<!DOCTYPE");
    }

    bool Text(std::string_view run) { return m_leaf == Element::None ? IsBlank(run) : AppendText(run, m_text); }

    // After the value there may only be the end of the list. libplist passes over some more, in ways of its own.
    bool Trailing(std::string_view markup)
    {
        if (markup.starts_with("<!") || markup.starts_with("<?"))
            return IsAside(markup);
        const std::string_view tag = markup.substr(std::min<size_t>(2, markup.size()));
        const bool isEnd =
            markup.starts_with("</") && ElementOf(tag.substr(0, tag.find_first_of(" \t\r\n>"))) == Element::Plist;
        return std::exchange(m_isInPlist, false) && isEnd;
    }

    bool Markup(std::string_view markup)
    {
        if (markup.starts_with("<![CDATA[")) {
            if (m_leaf == Element::None)
                return IsBlank(markup.substr(9, markup.size() - 12));
            m_text.append(markup.substr(9, markup.size() - 12));
            return true;
        }
        // Text may hold comments only.
        if (markup.starts_with("<!") || markup.starts_with("<?"))
            return m_leaf == Element::None ? IsAside(markup) : markup.starts_with("<!--");
        const bool isEnd = markup.starts_with("</");
        const std::string_view tag = markup.substr(isEnd ? 2 : 1, markup.size() - (isEnd ? 3 : 2));
        const Element element = ElementOf(tag.substr(0, tag.find_first_of(" \t\r\n/")));
        if (isEnd)
            return End(element);
        return Start(element) && (!tag.ends_with('/') || End(element));
    }

    bool Start(Element element)
    {
        if (element == Element::None || m_leaf != Element::None)
            return false;
        if (element == Element::Plist) {
            m_isInPlist = !m_isInPlist && m_open.empty();
            return m_isInPlist;
        }
        Container* const parent = m_open.empty() ? nullptr : &m_open.back();
        if (parent && parent->isDict && (element == Element::Key) == parent->key.has_value())
            return false;
        if (element == Element::Dict || element == Element::Array) {
            if (m_open.size() == size_t(kMaxPlistDepth))
                return false;
            m_open.push_back({element == Element::Dict});
        } else {
            m_leaf = element;
            m_text.clear();
        }
        return true;
    }

    bool End(Element element)
    {
        // The list ends only after its value.
        if (element == Element::Plist)
            return false;
        if (m_leaf != Element::None)
            return element == m_leaf && Leaf();
        const bool isDict = element == Element::Dict;
        if (m_open.empty() || (!isDict && element != Element::Array) || isDict != m_open.back().isDict)
            return false;
        Container container = std::move(m_open.back());
        m_open.pop_back();
        // A key without a value is dropped.
        std::vector<Ref> refs = std::move(container.keys);
        refs.insert(refs.end(), container.values.begin(), container.values.end());
        return Value(m_list.AddContainer(container.isDict ? 0xD : 0xA, refs, container.values.size()));
    }

    // libplist's accessors take text to its first NUL.
    bool Leaf()
    {
        const Element leaf = std::exchange(m_leaf, Element::None);
        if (m_text.find('\0') != m_text.npos)
            return false;
        Container* const parent = m_open.empty() ? nullptr : &m_open.back();
        if (leaf == Element::Key && parent && parent->isDict) {
            parent->key = std::move(m_text);
            return true;
        }
        switch (leaf) {
        case Element::Integer: {
            const auto [value, isWide] = IntegerOf(m_text);
            return Value(m_list.AddNumber(0x1, value, isWide));
        }
        case Element::Real:
            return Value(m_list.AddReal(0x2, g_ascii_strtod(m_text.c_str(), nullptr)));
        case Element::Date:
            return Value(m_list.AddReal(0x3, DateOf(m_text)));
        case Element::Data: {
            const std::string data = DataOf(m_text);
            return Value(m_list.Add(0x4, data, data.size()));
        }
        case Element::True:
        case Element::False:
            return Value(m_list.AddBoolean(leaf == Element::True));
        default:
            // Text is kept as it is, in the kind that the binary reader copies byte for byte.
            return Value(m_list.Add(0x5, m_text, m_text.size()));
        }
    }

    bool Value(Ref ref)
    {
        if (m_open.empty()) {
            m_root = ref;
            return true;
        }
        Container& parent = m_open.back();
        if (!parent.isDict) {
            parent.values.push_back(ref);
            return true;
        }
        const auto [place, isNew] = parent.places.try_emplace(std::move(*parent.key), parent.values.size());
        if (isNew) {
            parent.keys.push_back(m_list.Add(0x5, place->first, place->first.size()));
            parent.values.push_back(ref);
        } else {
            parent.values[place->second] = ref;
        }
        parent.key.reset();
        return true;
    }

    BinaryList m_list;
    std::vector<Container> m_open;
    std::optional<Ref> m_root;
    Element m_leaf = Element::None;
    std::string m_text;
    bool m_isInPlist = false;
};

} // namespace

std::optional<std::string> BinaryOfXml(std::string_view xml)
{
    return Reader().Read(xml);
}

} // namespace platform
