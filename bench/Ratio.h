#pragma once

#include <functional>
#include <string_view>

// Speed is stated as a ratio to a reference that is measured in the same run, so that a figure
// means the same on any machine.
namespace bench {

using Work = std::function<void()>;

// Wall-clock seconds of one run of `work`.
double Seconds(const Work& work);

// Time of `subject` over time of `reference`. The two take turns and the best round of each counts,
// which keeps other load on the machine out of the result.
double Ratio(const Work& subject, const Work& reference, int rounds = 7);

// Collects the table that a benchmark prints: each figure beside its target.
class Report {
public:
    void AtMost(std::string_view what, double value, double limit);
    void AtLeast(std::string_view what, double value, double limit);
    void Figure(std::string_view what, double value, std::string_view unit);

    // For main: 0 when every target was met.
    int ExitCode() const { return m_missed ? 1 : 0; }

private:
    void Judge(std::string_view what, double value, const char* relation, double limit, bool met);

    bool m_missed = false;
};

} // namespace bench
