#include "Ratio.h"
#include "platform/Preferences.h"
#include "support/PreferenceFiles.h"

#include <stdexcept>

namespace {

using platform::kMaxPreferencesSize;

// Entries made of `entry` until the file is about as large as a preferences file may be.
std::string Filled(const std::string& head, const std::function<std::string(int)>& entry, const std::string& tail)
{
    std::string entries = head;
    const size_t size = kMaxPreferencesSize - tail.size() - test::PropertyList("").size() - 64;
    for (int index = 0;; ++index) {
        std::string next = entry(index);
        if (entries.size() + next.size() > size)
            return entries + tail;
        entries += next;
    }
}

// Keys of one length, each made of "AB" and "B!", which libplist's hash table holds all in one place.
std::string CollidingKey(int index)
{
    std::string key;
    for (int block = 0; block < 18; ++block)
        key += index >> block & 1 ? "AB" : "B!";
    return key;
}

// Keys of the same length that spread over the table.
std::string PlainKey(int index)
{
    std::string key = std::to_string(index);
    return key.insert(0, 36 - key.size(), 'k');
}

class Domains {
public:
    // Reading `subject` against reading `reference`, each a file of these entries.
    double ReadRatio(const std::string& subject, const std::string& reference)
    {
        return bench::Ratio(Reader(subject), Reader(reference));
    }

private:
    bench::Work Reader(const std::string& entries)
    {
        const std::string domain = "bench" + std::to_string(m_count++);
        test::WritePreferences(test::UserPreferences(m_root, domain), entries);
        return [domain] {
            if (!platform::ReadPreference(domain, "key", platform::PreferenceScope::User))
                throw std::runtime_error("the file did not read");
        };
    }

    const test::TestRoot m_root;
    int m_count = 0;
};

} // namespace

int main()
{
    bench::Report report;
    Domains domains;
    const auto text = [](const char* unit) {
        return Filled(
            "<key>key</key><string>", [unit](int) { return std::string(unit); }, "</string>");
    };
    report.AtMost("a preferences file of 8 MiB, its text '&amp;' repeated / 'x' repeated",
                  domains.ReadRatio(text("&amp;"), text("x")), 4);
    const auto keys = [](std::string (*key)(int)) {
        return Filled(
            "", [key](int index) { return "<key>" + key(index) + "</key><true/>"; }, "<key>key</key><true/>");
    };
    report.AtMost("a preferences file of 8 MiB keys, colliding in libplist's hash / not",
                  domains.ReadRatio(keys(CollidingKey), keys(PlainKey)), 2);
    return report.ExitCode();
}
