#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace soak {

// What a host holds while it is set up, has nothing loaded and has nothing left to do.
struct Footprint {
    long heapKiB;
    long residentKiB;
    long descriptors;
    long threads;

    static Footprint Measure(pid_t host, long heapBytes);
};

std::ostream& operator<<(std::ostream& stream, const Footprint& footprint);

// Prints how a host's memory has changed over the rounds, and answers false if it has grown.
bool JudgeMemory(const std::string& host, const std::vector<Footprint>& rounds);

} // namespace soak
