#pragma once

#include <cstddef>
#include <malloc.h>
#include <optional>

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

// The bytes that the allocator keeps free for later instead of giving them back to the system, or nothing under a
// sanitizer, whose allocator holds back what it likes and leaves the count of the ordinary one untouched.
inline std::optional<long> HeapKeptFree()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return std::nullopt;
#else
    return long(mallinfo2().fordblks);
#endif
}

} // namespace test
