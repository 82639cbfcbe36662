#include "PlistReferences.h"

#include "PlistSize.h"

#include <algorithm>
#include <cstdint>
#include <glib.h>
#include <utility>

namespace platform {
namespace {

// Of the text between '&' and ';'. The five names of XML, and a character by its number, as libplist takes them: the
// NUL and what lies beyond Unicode are refused, a lone surrogate is not.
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

// Appends the text that a run of character data stands for. False at a reference that libplist refuses.
bool AppendText(std::string_view run, std::string& text)
{
    for (size_t at = 0;;) {
        const size_t reference = std::min(run.find('&', at), run.size());
        text.append(run.substr(at, reference - at));
        if (reference == run.size())
            return true;
        const size_t end = run.find(';', reference);
        const auto character = end != run.npos ? CharacterOf(run.substr(reference + 1, end - reference - 1))
                                                : std::nullopt;
        if (!character)
            return false;
        char bytes[6];
        text.append(bytes, g_unichar_to_utf8(*character, bytes));
        at = end + 1;
    }
}

// CDATA ends at the first "]]>", so text that holds one takes two sections, split inside it.
void AppendCdata(std::string_view text, std::string& xml)
{
    xml += "<![CDATA[";
    for (size_t at = 0;;) {
        const size_t closing = text.find("]]>", at);
        if (closing == text.npos) {
            xml.append(text.substr(at));
            break;
        }
        xml.append(text.substr(at, closing + 2 - at)) += "]]><![CDATA[";
        at = closing + 2;
    }
    xml += "]]>";
}

} // namespace

std::optional<std::string> WithReferencesReplaced(std::string_view xml)
{
    std::string replaced;
    replaced.reserve(xml.size());
    std::string text;
    for (size_t at = 0; at < xml.size();) {
        const size_t markup = std::min(xml.find('<', at), xml.size());
        const std::string_view run = xml.substr(at, markup - at);
        if (run.find('&') == run.npos) {
            replaced.append(run);
        } else {
            text.clear();
            if (!AppendText(run, text))
                return std::nullopt;
            AppendCdata(text, replaced);
        }
        // Markup that never ends is left for libplist to refuse.
        const size_t end = markup < xml.size() ? std::min(MarkupEnd(xml, markup), xml.size()) : markup;
        replaced.append(xml.substr(markup, end - markup));
        at = end;
    }
    return replaced;
}

} // namespace platform
