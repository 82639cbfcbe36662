/*
 * Measures what a host process holds and judges whether its memory grows from round to round.
 * Measure gets the heap size from its caller and reads the rest from /proc. JudgeMemory compares
 * the lowest values of two stretches of rounds with the limits; descriptors and threads are
 * measured but not judged here.
 */
#include "Footprint.h"

#include "support/Files.h"

#include <algorithm>
#include <iostream>
#include <span>

namespace soak {
namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Sanitizers add memory of their own and AddressSanitizer holds freed blocks back, so growth would
// say little about the host.
constexpr bool kIsSanitized = true;
#else
constexpr bool kIsSanitized = false;
#endif

struct Limit {
    const char* name;
    long Footprint::*measure;
    long growthKiB;
};

constexpr Limit kLimits[] = {{"heap", &Footprint::heapKiB, 256}, {"resident", &Footprint::residentKiB, 4096}};

// Garbage that has yet to be collected comes and goes, whereas a leak raises the floor.
long Floor(std::span<const Footprint> rounds, long Footprint::*measure)
{
    // The projection finds the round with the least of this measure, which is then read from it.
    // There has to be at least one round.
    return std::ranges::min(rounds, {}, measure).*measure;
}

} // namespace

Footprint Footprint::Measure(pid_t host, long heapBytes)
{
    const test::fs::path folder = "/proc/" + std::to_string(host);
    const std::string status = test::ReadFile(folder / "status");
    // stol skips the blanks after the name and stops at the unit, so "RssAnon:   812 kB" gives
    // 812.
    const auto kiB = [&](const std::string& name) { return std::stol(status.substr(status.find(name) + name.size())); };
    return {.heapKiB = heapBytes / 1024,
            .residentKiB = kiB("RssAnon:") + kiB("RssShmem:"),
            .descriptors = test::CountEntries(folder / "fd"),
            .threads = test::CountEntries(folder / "task")};
}

std::ostream& operator<<(std::ostream& stream, const Footprint& footprint)
{
    return stream << "heap " << footprint.heapKiB << " KiB, resident " << footprint.residentKiB << " KiB, "
                  << footprint.descriptors << " descriptors, " << footprint.threads << " threads";
}

// The first third of the rounds is left to caches that fill; the second is compared with the last.
bool JudgeMemory(const std::string& host, const std::vector<Footprint>& rounds)
{
    const size_t third = rounds.size() / 3;
    // Five rounds give a third of 1 and are not judged; six are the fewest that are.
    if (kIsSanitized || third < 2) {
        std::cout << host << ": memory not judged " << (kIsSanitized ? "under a sanitizer\n" : "in so short a run\n");
        return true;
    }
    bool isFlat = true;
    for (const auto& [name, measure, growthKiB] : kLimits) {
        // Of 10 rounds, counted from 0, a third is 3: rounds 4 to 6 are compared with 7 to 9, and
        // the first four are left out.
        const long before = Floor(std::span(rounds).last(2 * third).first(third), measure);
        const long after = Floor(std::span(rounds).last(third), measure);
        std::cout << host << ": " << name << " " << before << " -> " << after << " KiB (may grow by " << growthKiB
                  << ")\n";
        isFlat = isFlat && after - before <= growthKiB;
    }
    return isFlat;
}

} // namespace soak
