#pragma once

#include "core/Foundation.h"

namespace vora {

// For work whose failure must not change the outcome of a call, and of which there is nobody to tell.
template <class Work>
void Quietly(Work work) noexcept
{
    try {
        AutoReleasePoolScope pool;
        work();
    } catch (...) {
    }
}

template <class... Args>
void LogQuietly(IKZLog::Level level, const char* format, const Args&... args) noexcept
{
    Quietly([&] { kzfoundation::util::Log(level, format, args...); });
}

} // namespace vora
