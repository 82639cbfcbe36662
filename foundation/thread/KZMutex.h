#pragma once

#include <mutex>

namespace kzfoundation::thread {

// A mutex that the thread which holds it may lock again.
class KZMutex : public std::recursive_mutex {
public:
    using ScopedLock = std::lock_guard<std::recursive_mutex>;
};

using KZRecursiveMutex = KZMutex;

} // namespace kzfoundation::thread
