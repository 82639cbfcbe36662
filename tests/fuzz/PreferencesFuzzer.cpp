#include "Fuzzer.h"

#include "base/FreeWith.h"
#include "base/IKZAutoReleasePool.h"
#include "platform/Preferences.h"
#include "support/PreferenceFiles.h"
#include "util/IKZLog.h"
#include "util/Nesting.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <plist/plist.h>
#include <string>

using kzfoundation::base::Owned;
using platform::PreferenceScope;
using platform::PreferenceValue;

namespace {

using Plist = Owned<void, plist_free>;

std::optional<PreferenceValue> Read(const std::string& key)
{
    return platform::ReadPreference("fuzz", key, PreferenceScope::User);
}

bool IsSame(const PreferenceValue& one, const PreferenceValue& other)
{
    const bool isSameNumber = one.number == other.number || (std::isnan(one.number) && std::isnan(other.number));
    return one.key == other.key && one.type == other.type && one.string == other.string && isSameNumber &&
           std::ranges::equal(one.entries, other.entries, [](const auto& a, const auto& b) { return IsSame(a, b); });
}

bool IsSame(const std::optional<PreferenceValue>& one, const std::optional<PreferenceValue>& other)
{
    return one && other ? IsSame(*one, *other) : one.has_value() == other.has_value();
}

template <class Visit>
void ForEachChild(plist_t node, const Visit& visit)
{
    if (plist_get_node_type(node) == PLIST_ARRAY) {
        for (uint32_t index = 0; index < plist_array_get_size(node); ++index)
            visit(plist_array_get_item(node, index));
    } else if (plist_get_node_type(node) == PLIST_DICT) {
        plist_dict_iter iterator = nullptr;
        plist_dict_new_iter(node, &iterator);
        const Owned<void, std::free> owner(iterator);
        for (;;) {
            char* key = nullptr;
            plist_t item = nullptr;
            plist_dict_next_item(node, iterator, &key, &item);
            const Owned<char, std::free> keyOwner(key);
            if (!item)
                return;
            visit(item);
        }
    }
}

// The containers that lie inside one another, the outermost included.
int DepthOf(plist_t node)
{
    int depth = 0;
    ForEachChild(node, [&depth](plist_t item) { depth = std::max(depth, DepthOf(item)); });
    return depth + (plist_get_node_type(node) == PLIST_ARRAY || plist_get_node_type(node) == PLIST_DICT);
}

// libplist keeps the NULs of a text in its value, where its accessors see no further than the first of them, and its
// writer writes them all. The reader takes text to its first NUL.
void CutAtNul(plist_t node)
{
    uint64_t size = 0;
    if (const char* text = plist_get_string_ptr(node, &size); text && std::strlen(text) != size)
        plist_set_string_val(node, std::string(text).c_str());
    ForEachChild(node, CutAtNul);
}

// What a write of `key` should leave of `text`, read as libplist's XML reader reads it; nothing when libplist does not
// read it as a dictionary. libplist takes time quadratic in the size of some texts, and is only given small ones.
std::optional<std::string> ExpectedAfterWriting(std::string_view text, const char* key, const char* value)
{
    plist_t parsed = nullptr;
    if (text.size() > 32 * 1024 || plist_is_binary(text.data(), text.size()))
        return std::nullopt;
    plist_from_xml(text.data(), text.size(), &parsed);
    const Plist list(parsed);
    if (plist_get_node_type(list.get()) != PLIST_DICT)
        return std::string();
    // Values that lie deeper than the serializer allows are not read on purpose.
    if (DepthOf(list.get()) > kzfoundation::util::Nesting::kMaxDepth)
        return std::string();
    CutAtNul(list.get());
    plist_dict_remove_item(list.get(), key);
    plist_dict_set_item(list.get(), key, plist_new_string(value));
    return test::XmlOf(list.get());
}

} // namespace

// A preferences file either reads as damaged and is left as it is, or takes a new key and keeps what it held. One that
// libplist's own XML reader reads as a dictionary reads with the same values, so that a write leaves what libplist
// would write of them.
int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    static const test::TestRoot s_root;
    const kzfoundation::base::AutoReleasePoolScope pool;
    kzfoundation::util::IKZLog::GetLog()->SetLevel(kzfoundation::util::IKZLog::kOff);
    const test::fs::path file = test::UserPreferences(s_root, "fuzz");
    const std::string_view text = fuzz::TextOf(bytes, size);
    test::WriteFile(file, text);

    const std::optional<std::string> expected = ExpectedAfterWriting(text, "written", "value");
    const std::optional<PreferenceValue> before = Read("key");
    if (!platform::WritePreference("fuzz", "written", "value")) {
        fuzz::Require(test::ReadFile(file) == text, "a file that cannot be written is left as it was");
        fuzz::Require(!expected || expected->empty(), "a file that libplist reads takes a write");
        return 0;
    }
    const std::optional<PreferenceValue> written = Read("written");
    fuzz::Require(written && written->string == "value", "a written value reads back");
    fuzz::Require(IsSame(Read("key"), before), "writing keeps the other values");
    fuzz::Require(!expected || expected->empty() || test::ReadFile(file) == *expected,
                  "a file that libplist reads keeps the values that libplist reads");
    return 0;
}
