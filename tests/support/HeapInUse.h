#pragma once

#include <cstddef>
#include <fstream>
#include <malloc.h>
#include <optional>
#include <string>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizers' own count, as their runtimes offer it; not every compiler ships the header that declares it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace test {

// The bytes that this process has allocated and not freed yet. What the allocator keeps for later, and what a
// sanitizer adds or holds back, do not count, so that a bound on what the code holds reads the same in every build.
// Header only, for the programs that tests start as well.
inline long HeapInUse()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return long(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 heap = mallinfo2();
    return long(heap.uordblks + heap.hblkhd);
#endif
}

// The bytes of memory of its own that the process holds from the system, or nothing under a sanitizer, whose
// allocator holds back what it likes. What the allocator keeps free without giving it back counts here, and what it
// has given back does not, even where its own count still lists it as free.
inline std::optional<long> HeapHeldFromTheSystem()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return std::nullopt;
#else
    std::ifstream status("/proc/self/status");
    for (std::string name; status >> name;) {
        long kiB = 0;
        if (name == "RssAnon:" && status >> kiB)
            return kiB * 1024;
    }
    return std::nullopt;
#endif
}

} // namespace test
