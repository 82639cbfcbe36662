#include "XmlPlist.h"

#include "PlistSize.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <glib.h>
#include <map>
#include <utility>
#include <vector>

namespace platform {
namespace {

// Of the text between '&' and ';', as libplist takes it: a name that begins with one of the five of XML, or a
// character by its number, read by strtoull from at most seven characters, that is neither the NUL nor beyond
// Unicode. A lone surrogate is kept.
std::optional<gunichar> CharacterOf(std::string_view name)
{
    constexpr std::pair<std::string_view, char> kNamed[] = {
        {"amp", '&'}, {"apos", '\''}, {"quot", '"'}, {"lt", '<'}, {"gt", '>'}};
    for (const auto& [prefix, character] : kNamed) {
        if (name.starts_with(prefix))
            return character;
    }
    const bool isHex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
    if (!name.starts_with('#') || name.size() > 8 || name.size() < (isHex ? 3u : 2u))
        return std::nullopt;
    const std::string digits(name.substr(isHex ? 2 : 1));
    char* end = nullptr;
    const unsigned long long character = std::strtoull(digits.c_str(), &end, isHex ? 16 : 10);
    if (character == 0 || character > 0x10FFFF || end != digits.c_str() + digits.size())
        return std::nullopt;
    return gunichar(character);
}

// Appends what a run of character data stands for, as libplist takes it: only to its first NUL, and with a '&' in
// its last byte kept as it is. The place of a reference that it refuses, else npos.
size_t AppendUnescaped(std::string_view run, std::string& text)
{
    const std::string_view visible = run.substr(0, run.find('\0'));
    size_t at = 0;
    while (at + 1 < run.size() && at < visible.size()) {
        if (visible[at] != '&') {
            text += visible[at++];
            continue;
        }
        const size_t end = visible.find(';', at);
        const auto character =
            end != visible.npos && end > at + 1 ? CharacterOf(visible.substr(at + 1, end - at - 1)) : std::nullopt;
        if (!character)
            return at;
        char bytes[6];
        text.append(bytes, g_unichar_to_utf8(*character, bytes));
        at = end + 1;
    }
    if (at < visible.size())
        text += visible[at];
    return run.npos;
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

// Seconds since 2001 of "2001-01-01T00:00:00Z", in universal time, read as libplist reads it: what can be read of
// that form counts, unless the text, of `length` bytes, is shorter than "2001-01-01T" or longer than 31 bytes, which
// counts as the start of 1970.
double DateOf(std::string_view text, size_t length)
{
    constexpr double kSince1970 = 978307200;
    if (length < sizeof "2001-01-01T" - 1 || length > 31)
        return -kSince1970;
    std::tm time{};
    strptime(std::string(text).c_str(), "%Y-%m-%dT%H:%M:%SZ", &time);
    return double(timegm(&time)) - kSince1970;
}

// What libplist's reader makes of an integer's text: one sign may lead, and the rest is read in any base C knows.
// Values beyond the signed range are kept unsigned, in sixteen bytes.
std::pair<uint64_t, bool> IntegerOf(std::string_view text)
{
    const bool isNegative = text.starts_with('-');
    const uint64_t value =
        std::strtoull(std::string(text.substr(isNegative || text.starts_with('+'))).c_str(), nullptr, 0);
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

bool IsBlank(char character)
{
    return character == ' ' || character == '\t' || character == '\r' || character == '\n';
}

// The text of an element, in the runs that libplist keeps of it: the character data before each comment, even when
// there is none, and elsewhere only where there is some, and each section of character data. Each counts to its first
// NUL only, and so does all that follows one.
class Text {
public:
    explicit Text(bool isUnescaped) : m_isUnescaped(isUnescaped) {}

    // The place in `run` of a reference that cannot be read, else npos.
    size_t Add(std::string_view run, bool isCharacterData)
    {
        std::string piece;
        if (m_isUnescaped && !isCharacterData) {
            if (const size_t fault = AppendUnescaped(run, piece); fault != run.npos)
                return fault;
        } else {
            piece = run.substr(0, run.find('\0'));
        }
        if (!m_isCut)
            m_text += piece;
        m_isCut = m_isCut || run.find('\0') != run.npos;
        m_length += run.size();
        if (!m_firstEnd)
            m_firstEnd = m_text.size();
        return run.npos;
    }

    const std::string& All() const { return m_text; }
    // Dates and data are read from the first run alone.
    std::string_view First() const { return std::string_view(m_text).substr(0, m_firstEnd.value_or(0)); }
    size_t Length() const { return m_length; }

private:
    bool m_isUnescaped;
    std::string m_text;
    bool m_isCut = false;
    size_t m_length = 0;
    std::optional<size_t> m_firstEnd;
};

// Follows the list as libplist's XML reader does, and writes each value as soon as it is whole. The list ends with
// its value: once that is read, what follows is not looked at.
class Reader {
public:
    explicit Reader(std::string_view xml) : m_xml(xml) {}

    std::optional<std::string> Read(std::string& fault)
    {
        const bool isRead = ReadValues();
        if (isRead && !m_isDone && !m_path.empty())
            Fail("it ends before its value does", m_xml.size());
        else if (isRead && !m_root)
            m_fault = "it holds no value";
        if (!m_fault.empty()) {
            fault = std::move(m_fault);
            return std::nullopt;
        }
        // A root given as an empty element takes what follows it, up to the end of the text.
        if (!m_open.empty())
            Close();
        return m_list.Finish(*m_root);
    }

private:
    using Ref = BinaryList::Ref;

    struct Container {
        bool isDict = false;
        // Of a dictionary, the places of its keys, so that a key held twice keeps its first place and its last value.
        // An ordered map, since a hash table's keys could be chosen to collide.
        std::vector<Ref> keys;
        std::vector<Ref> values;
        std::map<std::string, size_t, std::less<>> places;
    };

    // At the markup that the reader was at, unless told otherwise.
    bool Fail(const char* what, std::optional<size_t> at = std::nullopt)
    {
        m_fault = std::string(what) + " at byte " + std::to_string(at.value_or(m_markup));
        return false;
    }

    bool AddText(Text* text, size_t begin, size_t end, bool isCharacterData)
    {
        const size_t fault = text ? text->Add(m_xml.substr(begin, end - begin), isCharacterData) : m_xml.npos;
        return fault == m_xml.npos || Fail("a reference cannot be read", begin + fault);
    }

    bool IsAtEnd() const { return m_at >= m_xml.size(); }

    void SkipBlanks()
    {
        while (!IsAtEnd() && IsBlank(m_xml[m_at]))
            ++m_at;
    }

    // To the first of `characters` at or after the cursor, or to the end. With `skipsQuotes`, text in double quotes
    // is passed over.
    void SkipToAny(std::string_view characters, bool skipsQuotes)
    {
        for (; !IsAtEnd(); ++m_at) {
            if (skipsQuotes && m_xml[m_at] == '"')
                m_at = std::min(m_xml.find('"', m_at + 1), m_xml.size());
            if (IsAtEnd() || characters.find(m_xml[m_at]) != characters.npos)
                return;
        }
    }

    // Past the first `text` at or after the cursor. False when there is none.
    bool SkipPast(std::string_view text, bool skipsQuotes)
    {
        for (; m_at + text.size() <= m_xml.size(); ++m_at) {
            if (m_xml.substr(m_at, text.size()) == text) {
                m_at += text.size();
                return true;
            }
            if (skipsQuotes && m_xml[m_at] == '"')
                m_at = std::min(m_xml.find('"', m_at + 1), m_xml.size());
        }
        return false;
    }

    bool ReadValues()
    {
        while (!m_isDone) {
            SkipBlanks();
            if (IsAtEnd())
                return true;
            m_markup = m_at;
            if (m_xml[m_at] != '<')
                return Fail("it has text outside an element");
            if (++m_at == m_xml.size())
                return Fail("its markup does not end");
            if (!(m_xml[m_at] == '?' || m_xml[m_at] == '!' ? Aside() : Tag()))
                return false;
        }
        return true;
    }

    // An instruction, a comment or the document type. Its own subset ends at the first "]>".
    bool Aside()
    {
        const std::string_view rest = m_xml.substr(m_at);
        if (rest.starts_with('?'))
            return SkipPast("?>", true) || Fail("an instruction does not end");
        if (rest.size() > 3 && rest.starts_with("!--"))
            return (m_at += 3, SkipPast("-->", false)) || Fail("a comment does not end");
        if (rest.size() <= 8 || !rest.starts_with("!DOCTYPE"))
            return Fail("it has markup that is not understood");
        for (m_at += 8; !IsAtEnd();) {
            SkipToAny(" \t\r\n[>", true);
            if (IsAtEnd())
                return Fail("its document type does not end");
            if (m_xml[m_at] == '[')
                return SkipPast("]>", true) || Fail("its document type does not end");
            if (m_xml[m_at] == '>')
                return ++m_at, true;
            SkipBlanks();
        }
        return true;
    }

    bool Tag()
    {
        const size_t start = m_at;
        SkipToAny(" \r\n\t<>", false);
        const size_t nameSize = m_at - start;
        if (!IsAtEnd() && m_xml[m_at] != '>')
            SkipToAny("<>", true);
        if (IsAtEnd() || m_xml[m_at] != '>')
            return Fail("an element does not end");
        // Names end at a NUL, as C strings do.
        const std::string_view raw = m_xml.substr(start, nameSize);
        std::string_view name = raw.substr(0, raw.find('\0'));
        const bool isEmpty = m_xml[m_at - 1] == '/';
        if (isEmpty && m_at - start - 1 < nameSize)
            name = name.substr(0, m_at - start - 1);
        ++m_at;

        if (name == "plist") {
            m_hasContent = false;
            // A second list after the first one's value ends it.
            if (m_path.empty() && m_root)
                return m_isDone = true;
            if (isEmpty)
                return Fail("its list is empty");
            m_path.push_back(Element::Plist);
            return true;
        }
        if (name.starts_with('/'))
            return End(ElementOf(name.substr(1)));
        const Element element = ElementOf(name);
        if (element == Element::None)
            return Fail("it has an element that is not understood");
        m_hasContent = true;
        if (element == Element::Dict || element == Element::Array)
            return Open(element, isEmpty);
        return Leaf(element, raw, isEmpty);
    }

    // Past the rest of a closing tag, after its "</". libplist compares it with the opening tag's name, of `size`
    // bytes, as a C string of that size: to the name's first NUL, and NULs after it.
    bool IsClosing(std::string_view name)
    {
        if (m_at + name.size() >= m_xml.size())
            return false;
        const size_t nul = name.find('\0');
        for (size_t index = 0; index < name.size(); ++index) {
            const char expected = index < nul ? name[index] : '\0';
            if (m_xml[m_at + index] != expected)
                return false;
            if (expected == '\0')
                break;
        }
        m_at += name.size();
        SkipBlanks();
        return !IsAtEnd() && m_xml[m_at] == '>' && (++m_at, true);
    }

    // The runs of a leaf up to its closing tag, which is named by `name` as its opening tag's name was read. Only a
    // comment or character data may be inside.
    bool ReadText(std::string_view name, Text* text)
    {
        size_t begin = m_at;
        for (;;) {
            m_at = std::min(m_xml.find('<', m_at), m_xml.size());
            const size_t end = m_at;
            if (!IsAtEnd())
                m_markup = m_at;
            if (IsAtEnd() || ++m_at == m_xml.size())
                return Fail("a text does not end");
            const std::string_view rest = m_xml.substr(m_at);
            if (rest.starts_with('/')) {
                ++m_at;
                if (!IsClosing(name))
                    return Fail("a closing tag does not match its element");
                return end == begin || AddText(text, begin, end, false);
            }
            if (rest.starts_with("!--") && rest.size() > 2) {
                if (!AddText(text, begin, end, false))
                    return false;
                m_at += 3;
                if (!SkipPast("-->", false))
                    return Fail("a comment does not end");
            } else if (rest.starts_with("![CDATA[") && rest.size() > 10) {
                if (end > begin && !AddText(text, begin, end, false))
                    return false;
                m_at += 8;
                const size_t data = m_at;
                if (!SkipPast("]]>", false))
                    return Fail("character data does not end");
                AddText(text, data, m_at - 3, true);
            } else {
                return Fail("it has markup inside a text");
            }
            begin = m_at;
        }
    }

    bool Leaf(Element element, std::string_view name, bool isEmpty)
    {
        const bool isText = element == Element::Key || element == Element::String;
        Text text(isText);
        if (!isEmpty) {
            if (!isText)
                SkipBlanks();
            const bool isValue = element != Element::True && element != Element::False;
            if (!ReadText(name, isValue ? &text : nullptr))
                return false;
        }
        Container* const parent = m_open.empty() ? nullptr : &m_open.back();
        if (element == Element::Key && !isEmpty && !m_key && parent && parent->isDict) {
            m_key = text.All();
            return true;
        }
        switch (element) {
        case Element::Integer: {
            const auto [value, isWide] = IntegerOf(text.All());
            return Value(m_list.AddNumber(0x1, value, isWide));
        }
        case Element::Real:
            return Value(m_list.AddReal(0x2, g_ascii_strtod(text.All().c_str(), nullptr)));
        case Element::Date:
            return Value(m_list.AddReal(0x3, isEmpty ? 0 : DateOf(text.First(), text.Length())));
        case Element::Data: {
            const std::string data = DataOf(text.First());
            return Value(m_list.Add(0x4, data, data.size()));
        }
        case Element::True:
        case Element::False:
            return Value(m_list.AddBoolean(element == Element::True));
        default:
            // Text is kept as it is, in the kind that the binary reader copies byte for byte.
            return Value(m_list.Add(0x5, text.All(), text.All().size()));
        }
    }

    // A container is placed in its parent when it opens, and written once it is whole.
    bool Open(Element element, bool isEmpty)
    {
        if (m_open.size() == size_t(kMaxPlistDepth))
            return Fail("its values nest too deeply");
        if (!m_open.empty() && !Place())
            return false;
        m_open.push_back({element == Element::Dict});
        const bool isRoot = !m_root;
        if (isRoot)
            m_root = Ref();
        if (!isEmpty)
            m_path.push_back(element);
        else if (!isRoot)
            Close();
        return true;
    }

    bool End(Element element)
    {
        if (m_path.empty() || m_path.back() != element)
            return Fail("a closing tag does not match its element");
        if (element == Element::Plist) {
            if (!m_hasContent)
                return Fail("its list is empty");
            m_path.pop_back();
            return true;
        }
        m_path.pop_back();
        // A key without a value is dropped.
        m_key.reset();
        Close();
        m_isDone = m_open.empty();
        return true;
    }

    // Writes the innermost open container, in the place that its parent keeps for it.
    void Close()
    {
        Container container = std::move(m_open.back());
        m_open.pop_back();
        std::vector<Ref> refs = std::move(container.keys);
        refs.insert(refs.end(), container.values.begin(), container.values.end());
        const Ref ref = m_list.AddContainer(container.isDict ? 0xD : 0xA, refs, container.values.size());
        if (m_open.empty()) {
            m_root = ref;
            return;
        }
        m_open.back().values[m_places.back()] = ref;
        m_places.pop_back();
    }

    // The place in the innermost open container for the value that comes next, under the key read before it.
    bool Place()
    {
        Container& parent = m_open.back();
        if (!parent.isDict) {
            parent.values.emplace_back();
            m_places.push_back(parent.values.size() - 1);
            return true;
        }
        if (!m_key)
            return Fail("it has a value without a key");
        auto [place, isNew] = parent.places.try_emplace(std::move(*m_key), parent.values.size());
        m_key.reset();
        if (isNew) {
            parent.keys.push_back(m_list.Add(0x5, place->first, place->first.size()));
            parent.values.emplace_back();
        }
        m_places.push_back(place->second);
        return true;
    }

    bool Value(Ref ref)
    {
        if (!m_root) {
            // A list whose value is not a container ends with it.
            m_root = ref;
            m_isDone = true;
            return true;
        }
        if (!Place())
            return false;
        m_open.back().values[m_places.back()] = ref;
        m_places.pop_back();
        return true;
    }

    std::string_view m_xml;
    size_t m_at = 0;
    // Where the markup or text that is being read begins.
    size_t m_markup = 0;
    std::string m_fault;
    BinaryList m_list;
    // The containers that are open, the root's first, each with the place that its parent keeps for it.
    std::vector<Container> m_open;
    std::vector<size_t> m_places;
    // What the closing tags must match: the lists and the containers that are open, but for a root given as an
    // empty element.
    std::vector<Element> m_path;
    std::optional<Ref> m_root;
    std::optional<std::string> m_key;
    bool m_hasContent = false;
    bool m_isDone = false;
};

} // namespace

std::optional<std::string> BinaryOfXml(std::string_view xml, std::string& fault)
{
    return Reader(xml).Read(fault);
}

} // namespace platform
