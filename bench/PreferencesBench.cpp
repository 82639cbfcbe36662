#include "Ratio.h"
#include "platform/Preferences.h"
#include "support/PreferenceFiles.h"

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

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
std::string LibplistCollidingKey(int index)
{
    std::string key;
    for (int block = 0; block < 18; ++block)
        key += index >> block & 1 ? "AB" : "B!";
    return key;
}

// The standard library's hash of text mixes in eight bytes at a time, by h = (h ^ F(block)) * m with m odd, where F
// can be undone. Two blocks whose F differs only in the top bit leave h differing only in its top bit, and a second
// such pair after them makes it the same again, whatever the seed. Keys made of such pairs all fall on one hash.
class StandardCollidingKeys {
public:
    StandardCollidingKeys()
    {
        // The twin of a block differs from it by one sum, which takes it out of ASCII. Neither may hold the bytes that
        // end a key's text or begin markup or a reference in it.
        for (uint64_t block = 0x4141414141414141;; ++block) {
            m_block = block;
            m_twin = Unmix(Mix(m_block) ^ uint64_t(1) << 63);
            if (IsText(m_twin))
                break;
        }
        if (std::hash<std::string>()(Key(0)) != std::hash<std::string>()(Key(1)))
            throw std::logic_error("the standard library's hash is not the one these keys collide in");
    }

    std::string Key(int index) const
    {
        std::string key;
        for (int pair = 0; pair < 16; ++pair) {
            const uint64_t block = index >> pair & 1 ? m_twin : m_block;
            key.append(reinterpret_cast<const char*>(&block), 8).append(reinterpret_cast<const char*>(&block), 8);
        }
        return key;
    }

private:
    static constexpr uint64_t kMultiplier = 0xc6a4a7935bd1e995;

    static uint64_t ShiftMix(uint64_t value) { return value ^ value >> 47; }
    static uint64_t Mix(uint64_t block) { return ShiftMix(block * kMultiplier) * kMultiplier; }

    static uint64_t Unmix(uint64_t mixed)
    {
        // The inverse of the multiplier modulo 2^64, by Newton's method.
        uint64_t inverse = kMultiplier;
        for (int step = 0; step < 5; ++step)
            inverse *= 2 - kMultiplier * inverse;
        return ShiftMix(mixed * inverse) * inverse;
    }

    static bool IsText(uint64_t block)
    {
        for (int byte = 0; byte < 8; ++byte) {
            const char character = char(block >> 8 * byte);
            if (character == '\0' || character == '<' || character == '&')
                return false;
        }
        return true;
    }

    uint64_t m_block = 0;
    uint64_t m_twin = 0;
};

// Keys of the same lengths that spread over any table.
std::string PlainKey(int index, size_t size)
{
    std::string key = std::to_string(index);
    return key.insert(0, size - key.size(), 'k');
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
    // Half the keys collide in libplist's hash table, half in the standard library's.
    const StandardCollidingKeys standard;
    const auto keys = [](const std::function<std::string(int)>& key) {
        return Filled(
            "", [&key](int index) { return "<key>" + key(index) + "</key><true/>"; }, "<key>key</key><true/>");
    };
    const auto colliding = [&standard](int index) {
        return index % 2 ? standard.Key(index / 2) : LibplistCollidingKey(index / 2);
    };
    const auto plain = [&colliding](int index) { return PlainKey(index, colliding(index).size()); };
    report.AtMost("a preferences file of 8 MiB keys, colliding in libplist's hash and the standard library's / not",
                  domains.ReadRatio(keys(colliding), keys(plain)), 2);
    return report.ExitCode();
}
