#include "Ratio.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>

namespace bench {

namespace {

void PrintValue(std::string_view what, double value)
{
    std::printf("%-72.*s %9.2f", static_cast<int>(what.size()), what.data(), value);
}

} // namespace

double Seconds(const Work& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Ratio(const Work& subject, const Work& reference, int rounds)
{
    double bestSubject = std::numeric_limits<double>::infinity();
    double bestReference = bestSubject;
    for (int round = 0; round < rounds; ++round) {
        bestSubject = std::min(bestSubject, Seconds(subject));
        bestReference = std::min(bestReference, Seconds(reference));
    }
    return bestSubject / bestReference;
}

void Report::AtMost(std::string_view what, double value, double limit)
{
    Judge(what, value, "<=", limit, value <= limit);
}

void Report::AtLeast(std::string_view what, double value, double limit)
{
    Judge(what, value, ">=", limit, value >= limit);
}

void Report::Figure(std::string_view what, double value, std::string_view unit)
{
    PrintValue(what, value);
    std::printf("  %.*s\n", static_cast<int>(unit.size()), unit.data());
}

void Report::Judge(std::string_view what, double value, const char* relation, double limit, bool met)
{
    PrintValue(what, value);
    std::printf("  target %s %-5g %s\n", relation, limit, met ? "ok" : "MISSED");
    m_missed |= !met;
}

} // namespace bench
