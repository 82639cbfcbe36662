#include "PlistSize.h"

#include "base/FreeWith.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace platform {
namespace {

constexpr std::string_view kBinaryMagic = "bplist00";

// The least that a value takes in the XML that libplist writes of it. Each element has a line of its own, indented by a
// tab for each container around it, so that one more container around a value adds a byte to each of its lines.
struct Written {
    uint64_t size = 0;
    uint64_t lines = 0;
};

// Of one line of this many bytes, the line's end included.
constexpr Written Line(uint64_t size)
{
    return {size, 1};
}

// By the high half of an object's marker; each sizeof counts the end of its text as the line's end. Text is counted as
// a key, the shortest form it may take, in which each unit takes a byte at least; data as base64, in lines of 60
// characters between its two tags.
Written OwnWritten(int kind, uint64_t count)
{
    switch (kind) {
    case 0x1:
        return Line(sizeof "<integer>0</integer>");
    case 0x2:
        return Line(sizeof "<real>0</real>");
    case 0x3:
        return Line(sizeof "<date>2001-01-01T00:00:00Z</date>");
    case 0x4: {
        const uint64_t characters = (count + 2) / 3 * 4;
        const uint64_t lines = (characters + 59) / 60;
        return {sizeof "<data>" + sizeof "</data>" + characters + lines, 2 + lines};
    }
    case 0x5:
    case 0x6:
        return Line(sizeof "<key></key>" + count);
    case 0x8:
        // A dictionary with one key, "CF$UID".
        return {sizeof "<dict>" + sizeof "\t<key>CF$UID</key>" + sizeof "\t<integer>0</integer>" + sizeof "</dict>", 4};
    case 0xA:
    case 0xC:
        return count == 0 ? Line(sizeof "<array/>") : Written{sizeof "<array>" + sizeof "</array>", 2};
    case 0xD:
        return count == 0 ? Line(sizeof "<dict/>") : Written{sizeof "<dict>" + sizeof "</dict>", 2};
    default:
        return Line(sizeof "<true/>");
    }
}

// Adds what a container holds, a tab further in. A line takes a byte at least, so that neither sum can overflow while
// each part is within the largest size. False once the container is larger.
bool AddInner(Written& container, const Written& inner, uint64_t maxSize)
{
    container.size += inner.size + inner.lines;
    container.lines += inner.lines;
    return container.size <= maxSize;
}

// Of a value that libplist has read, as its binary marker would have it; past `maxSize` once it is larger.
Written WrittenOf(plist_t node, uint64_t maxSize)
{
    using kzfoundation::base::Owned;
    uint64_t count = 0;
    int kind = 0;
    switch (plist_get_node_type(node)) {
    case PLIST_UINT:
        kind = 0x1;
        break;
    case PLIST_REAL:
        kind = 0x2;
        break;
    case PLIST_DATE:
        kind = 0x3;
        break;
    case PLIST_DATA:
        kind = 0x4;
        plist_get_data_ptr(node, &count);
        break;
    case PLIST_STRING:
        kind = 0x5;
        plist_get_string_ptr(node, &count);
        break;
    case PLIST_UID:
        kind = 0x8;
        break;
    case PLIST_ARRAY:
        kind = 0xA;
        count = plist_array_get_size(node);
        break;
    case PLIST_DICT:
        kind = 0xD;
        count = plist_dict_get_size(node);
        break;
    default:
        break;
    }
    Written written = OwnWritten(kind, count);
    if (kind == 0xA) {
        plist_array_iter iterator = nullptr;
        plist_array_new_iter(node, &iterator);
        const Owned<void, std::free> owner(iterator);
        for (plist_t item = nullptr; plist_array_next_item(node, iterator, &item), item;) {
            if (!AddInner(written, WrittenOf(item, maxSize), maxSize))
                break;
        }
    } else if (kind == 0xD) {
        plist_dict_iter iterator = nullptr;
        plist_dict_new_iter(node, &iterator);
        const Owned<void, std::free> owner(iterator);
        for (;;) {
            char* key = nullptr;
            plist_t item = nullptr;
            plist_dict_next_item(node, iterator, &key, &item);
            const Owned<char, std::free> keyOwner(key);
            if (!item || !AddInner(written, OwnWritten(0x5, std::strlen(key)), maxSize) ||
                !AddInner(written, WrittenOf(item, maxSize), maxSize))
                break;
        }
    }
    return written;
}

// Follows the references of a binary list as libplist does, but measures each object once.
class BinaryPlist {
public:
    BinaryPlist(std::string_view bytes, uint64_t maxSize) : m_bytes(bytes), m_maxSize(maxSize) {}

    PlistSize Measure()
    {
        constexpr size_t kTrailerSize = 32;
        if (m_bytes.size() < kBinaryMagic.size() + kTrailerSize)
            return PlistSize::Unreadable;
        const size_t trailer = m_bytes.size() - kTrailerSize;
        m_offsetSize = static_cast<uint8_t>(m_bytes[trailer + 6]);
        m_refSize = static_cast<uint8_t>(m_bytes[trailer + 7]);
        const auto count = Number(trailer + 8, 8);
        const auto root = Number(trailer + 16, 8);
        const auto table = Number(trailer + 24, 8);
        if (!count || !root || !table || *root >= *count || *table >= trailer || *count > trailer ||
            *count * m_offsetSize > trailer - *table)
            return PlistSize::Unreadable;
        m_table = *table;
        m_objects.resize(*count);
        return Visit(*root, 0);
    }

private:
    struct Object {
        enum { New, Open, Done } state = New;
        // Of the containers, this one included.
        int height = 0;
        // Once libplist has unfolded it, at the outermost level. It is measured only up to the largest size.
        Written written;
    };

    struct Contents {
        bool isContainer = false;
        // Without what it holds.
        Written own;
        std::vector<uint64_t> references;
    };

    // Big-endian, of 1 to 8 bytes inside the file.
    std::optional<uint64_t> Number(uint64_t at, uint64_t size) const
    {
        if (size < 1 || size > 8 || at > m_bytes.size() || size > m_bytes.size() - at)
            return std::nullopt;
        uint64_t value = 0;
        for (uint64_t index = 0; index < size; ++index)
            value = value << 8 | static_cast<uint8_t>(m_bytes[at + index]);
        return value;
    }

    // The count in the low half of the marker at `offset`, or after it as an integer object when that is 0xF, and
    // where the object's contents begin.
    std::optional<std::pair<uint64_t, uint64_t>> CountAt(uint64_t offset) const
    {
        const uint64_t count = static_cast<uint8_t>(m_bytes[offset]) & 0xF;
        if (count != 0xF)
            return std::pair(count, offset + 1);
        const auto marker = Number(offset + 1, 1);
        const uint64_t size = marker && *marker >> 4 == 1 ? uint64_t{1} << (*marker & 0xF) : 0;
        const auto extended = Number(offset + 2, size);
        return extended ? std::optional(std::pair(*extended, offset + 2 + size)) : std::nullopt;
    }

    // libplist's accessors assert that its text holds no NUL, which only UTF-16 text can bring in.
    bool IsSoundText(uint64_t offset) const
    {
        const auto count = CountAt(offset);
        if (!count || count->second > m_table || count->first > (m_table - count->second) / 2)
            return false;
        for (uint64_t unit = 0; unit < count->first; ++unit) {
            if (Number(count->second + 2 * unit, 2) == 0)
                return false;
        }
        return true;
    }

    // Arrays, sets and dictionaries hold references; a dictionary holds those of its keys and then of its values.
    std::optional<Contents> ContentsAt(uint64_t offset) const
    {
        if (offset >= m_table)
            return std::nullopt;
        const int kind = static_cast<uint8_t>(m_bytes[offset]) >> 4;
        if (kind == 0x6 && !IsSoundText(offset))
            return std::nullopt;
        const auto count = CountAt(offset);
        if (kind == 0x4 || kind == 0x5) {
            // Its bytes lie before the offset table, or libplist refuses it.
            if (!count || count->second > m_table || count->first > m_table - count->second)
                return std::nullopt;
        }
        if (kind != 0xA && kind != 0xC && kind != 0xD)
            return Contents{false, OwnWritten(kind, count ? count->first : 0), {}};
        const uint64_t length = count ? count->first * (kind == 0xD ? 2 : 1) : 0;
        if (!count || count->second > m_table ||
            (length > 0 && length > (m_table - count->second) / std::max(m_refSize, 1)))
            return std::nullopt;

        Contents contents{true, OwnWritten(kind, count->first), {}};
        contents.references.reserve(length);
        for (uint64_t index = 0; index < length; ++index) {
            const auto reference = Number(count->second + index * m_refSize, m_refSize);
            if (!reference || *reference >= m_objects.size())
                return std::nullopt;
            contents.references.push_back(*reference);
        }
        return contents;
    }

    // `depth` counts the containers around the object, which bounds the recursion.
    PlistSize Visit(uint64_t index, int depth)
    {
        if (m_objects[index].state == Object::Open)
            return PlistSize::Unreadable;
        if (m_objects[index].state == Object::New) {
            if (const PlistSize size = Unfold(index, depth); size != PlistSize::Bounded)
                return size;
        }
        return depth + m_objects[index].height > kMaxPlistDepth ? PlistSize::TooDeep : PlistSize::Bounded;
    }

    PlistSize Unfold(uint64_t index, int depth)
    {
        const auto offset = Number(m_table + index * m_offsetSize, m_offsetSize);
        const std::optional<Contents> contents = offset ? ContentsAt(*offset) : std::nullopt;
        if (!contents)
            return PlistSize::Unreadable;
        if (contents->isContainer && depth >= kMaxPlistDepth)
            return PlistSize::TooDeep;

        m_objects[index].state = Object::Open;
        Object measured{Object::Done, 0, contents->own};
        for (const uint64_t reference : contents->references) {
            if (const PlistSize size = Visit(reference, depth + 1); size != PlistSize::Bounded)
                return size;
            measured.height = std::max(measured.height, m_objects[reference].height);
            // Each reference is a copy of its own.
            if (!AddInner(measured.written, m_objects[reference].written, m_maxSize))
                return PlistSize::UnfoldsTooFar;
        }
        if (measured.written.size > m_maxSize)
            return PlistSize::UnfoldsTooFar;
        measured.height += contents->isContainer;
        m_objects[index] = measured;
        return PlistSize::Bounded;
    }

    std::string_view m_bytes;
    uint64_t m_maxSize = 0;
    int m_offsetSize = 0;
    int m_refSize = 0;
    uint64_t m_table = 0;
    std::vector<Object> m_objects;
};

} // namespace

PlistSize MeasurePlist(std::string_view bytes, uint64_t maxSize)
{
    if (bytes.size() > maxSize)
        return PlistSize::TooLarge;
    // The XML reader measures the depth itself.
    return bytes.starts_with(kBinaryMagic) ? BinaryPlist(bytes, maxSize).Measure() : PlistSize::Bounded;
}

bool MayBeWrittenWithin(plist_t root, uint64_t maxSize)
{
    return WrittenOf(root, maxSize).size <= maxSize;
}

} // namespace platform
