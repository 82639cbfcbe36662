#pragma once

#include "impl/Nesting.h"

#include <cstdint>
#include <string_view>

namespace platform {

// Whether libplist may be given a property list. Its reader, writer and release recurse once for each level of
// nesting, so a deep list exhausts the stack; its binary reader makes a copy of a value for each reference to it,
// so a small binary list that shares its arrays can unfold into more values than memory holds.
enum class PlistSize {
    Bounded,
    TooDeep,
    TooMany,
    // One that cannot be followed to its end, such as a binary list with broken tables, which libplist refuses too,
    // or one with UTF-16 text that holds a NUL, at which libplist's accessors abort.
    Unreadable,
};

// Dictionaries and arrays may lie at most this many inside one another, the outermost included: as many as the
// serializer allows.
inline constexpr int kMaxPlistDepth = kzfoundation::impl::Nesting::kMaxDepth;
// Of a binary list, as it unfolds.
inline constexpr uint64_t kMaxPlistValues = uint64_t{1} << 16;

PlistSize MeasurePlist(std::string_view bytes);

} // namespace platform
