#include "Fuzzer.h"

#include "base/IKZAutoReleasePool.h"
#include "platform/Preferences.h"
#include "support/PreferenceFiles.h"
#include "util/IKZLog.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

using platform::PreferenceScope;
using platform::PreferenceValue;

namespace {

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

} // namespace

// A preferences file either reads as damaged and is left as it is, or takes a new key and keeps what it held.
int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    static const test::TestRoot s_root;
    const kzfoundation::base::AutoReleasePoolScope pool;
    kzfoundation::util::IKZLog::GetLog()->SetLevel(kzfoundation::util::IKZLog::kOff);
    const test::fs::path file = test::UserPreferences(s_root, "fuzz");
    const std::string_view text = fuzz::TextOf(bytes, size);
    test::WriteFile(file, text);

    const std::optional<PreferenceValue> before = Read("key");
    if (!platform::WritePreference("fuzz", "written", "value")) {
        fuzz::Require(test::ReadFile(file) == text, "a file that cannot be written is left as it was");
        return 0;
    }
    const std::optional<PreferenceValue> written = Read("written");
    fuzz::Require(written && written->string == "value", "a written value reads back");
    fuzz::Require(IsSame(Read("key"), before), "writing keeps the other values");
    return 0;
}
