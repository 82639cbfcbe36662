#pragma once

#include <cstddef>

namespace test {

// What this process has taken from the allocator and not given back, in bytes, sanitized or not.
size_t HeapInUse();

} // namespace test
