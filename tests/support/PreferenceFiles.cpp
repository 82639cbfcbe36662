/*
 * Names the places of preference files below a test root and makes their content, as XML text or
 * as binary property lists put together byte by byte. BinaryList takes objects that are already
 * encoded and adds what surrounds them; BinaryMarker and SharedData produce such objects and rely
 * on the same big-endian helper.
 */
#include "support/PreferenceFiles.h"

#include <cstdlib>

namespace test {

fs::path UserPreferences(const TestRoot& root, const std::string& domain)
{
    return root.Home() / "Library/Preferences" / (domain + ".plist");
}

fs::path AdminPreferences(const TestRoot& root, const std::string& domain)
{
    return root.Path() / "Library/Preferences" / (domain + ".plist");
}

fs::path ByHostPreferences(const TestRoot& root, const std::string& domain)
{
    return root.Home() / "Library/Preferences/ByHost" / (domain + ".plist");
}

std::string PropertyList(const std::string& entries)
{
    // The entries go in unescaped, so they must be complete pairs of key and value.
    return R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)" + entries + "</dict></plist>";
}

void WritePreferences(const fs::path& file, const std::string& entries)
{
    WriteFile(file, PropertyList(entries));
}

std::string XmlOf(plist_t list)
{
    char* xml = nullptr;
    uint32_t size = 0;
    plist_to_xml(list, &xml, &size);
    // The text is copied before the buffer is freed; without a buffer the answer is empty.
    const std::string text = xml ? std::string(xml, size) : std::string();
    std::free(xml);
    return text;
}

std::string NestedEntry(const std::string& key, int depth)
{
    std::string entry = "<key>" + key + "</key>";
    // Depth 2 gives a dict in a dict around the string; depth 0 gives the string alone.
    for (int level = 0; level < depth; ++level)
        entry += "<dict><key>k</key>";
    entry += "<string>x</string>";
    for (int level = 0; level < depth; ++level)
        entry += "</dict>";
    return entry;
}

void AppendBigEndian(std::string& out, uint64_t value, int size)
{
    // The highest byte goes first: 300 in 4 bytes becomes 00 00 01 2C.
    for (int shift = 8 * (size - 1); shift >= 0; shift -= 8)
        out += char(value >> shift);
}

std::string BinaryList(const std::vector<std::string>& objects, int refSize)
{
    std::string bytes = "bplist00";
    std::vector<size_t> offsets;
    for (const std::string& object : objects) {
        // Offsets count from the start of the file, so the first object is at 8, behind the
        // header.
        offsets.push_back(bytes.size());
        bytes += object;
    }
    const size_t table = bytes.size();
    for (const size_t offset : offsets)
        AppendBigEndian(bytes, offset, 4);
    // The trailer has 32 bytes. The 4 here must match the width of the offsets written above, and
    // the zero further down makes the first object the root.
    bytes.append(6, '\0') += '\x04';
    bytes += char(refSize);
    AppendBigEndian(bytes, objects.size(), 8);
    AppendBigEndian(bytes, 0, 8);
    AppendBigEndian(bytes, table, 8);
    return bytes;
}

std::string BinaryMarker(int kind, uint64_t count)
{
    // Kind 0xA with count 3 is the single byte A3; count 20 gives AF 13 and then eight bytes
    // ending in 14.
    if (count < 0xF)
        return std::string(1, char(kind << 4 | count));
    // The count follows as an integer object of eight bytes.
    std::string marker{char(kind << 4 | 0xF), '\x13'};
    AppendBigEndian(marker, count, 8);
    return marker;
}

std::string SharedData(int count, int size)
{
    // Every element refers to object 3, the one data block. With count and size both 1000 the file
    // takes 2083 bytes, yet the array stands for a million bytes of data.
    std::string array = BinaryMarker(0xA, count);
    for (int index = 0; index < count; ++index)
        array += '\x03';
    return BinaryList(
        {std::string("\xD1\x01\x02", 3), "\x53key", array, BinaryMarker(0x4, size) + std::string(size, 'd')}, 1);
}

} // namespace test
