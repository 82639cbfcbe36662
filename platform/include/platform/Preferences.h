#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The system's preference store: one property list for each domain and scope. Every call goes to the file, so
// changes made by other processes are seen at once. Any thread.
namespace platform {

enum class PreferenceScope { User, Administrator, UserOnThisHost };

struct PreferenceValue {
    enum class Type { String, Number, Dictionary, Boolean, Date, Data, Array };

    // The entry of a dictionary, or null.
    const PreferenceValue* Find(std::string_view entryKey) const;
    const char* TypeName() const;

    // What the value is stored under, in its domain or its dictionary.
    std::string key;
    Type type = Type::Data;
    // Only strings, numbers and dictionaries have their content read.
    std::string string;
    double number = 0;
    std::vector<PreferenceValue> entries;
};

// A file larger than this counts as damaged, and so does a binary one whose values, unfolded, take more than this once
// written as XML. A write that would make a larger file is refused. 8 MiB.
inline constexpr size_t kMaxPreferencesSize = size_t{8} << 20;

// Nothing when the key is not set, or the file is missing or damaged. A file whose values nest or unfold beyond what
// can be read safely counts as damaged, and is reported once in the log.
std::optional<PreferenceValue> ReadPreference(const std::string& domain, const std::string& key, PreferenceScope scope);

// Writes of all processes take turns. A write waits for its turn for as long as the writer before it gets on, however
// long that takes, and is refused once that one has done nothing for this long, as one that was stopped midway would.
inline constexpr std::chrono::seconds kPreferencesLockPatience{20};

// Stores a string in the user's scope and keeps the domain's other keys and the file's mode. False when it could not be
// stored, as when its turn did not come within the patience, which is logged. A damaged file is left as it is, for its
// owner to repair.
bool WritePreference(const std::string& domain, const std::string& key, const std::string& value);

} // namespace platform
