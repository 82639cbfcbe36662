#pragma once

#include "util/Nesting.h"

#include <cstddef>
#include <cstdint>
#include <plist/plist.h>
#include <string_view>

namespace platform {

// Whether libplist may be given a property list. Its reader, writer and release recurse once for each level of
// nesting, so a deep list exhausts the stack; its binary reader makes a copy of a value for each reference to it,
// so a small binary list that shares its values can unfold into more than memory holds, and is then written out
// unfolded as XML.
enum class PlistSize {
    Bounded,
    TooDeep,
    // Larger than an XML list may be.
    TooLarge,
    // A binary list whose values, unfolded, take more as XML than a list may.
    UnfoldsTooFar,
    // One that cannot be followed to its end, such as a binary list with broken tables, which libplist refuses too,
    // or one with UTF-16 text that holds a NUL, at which libplist's accessors abort.
    Unreadable,
};

// Dictionaries and arrays may lie at most this many inside one another, the outermost included: as many as the
// serializer allows.
inline constexpr int kMaxPlistDepth = kzfoundation::util::Nesting::kMaxDepth;

// `maxSize`: the most bytes that a list may take. An XML list is measured by its size alone: its reader finds how deep
// it is. A binary list is measured as well by the least that its values,
// unfolded, take in the XML that libplist writes of them, so that it is refused for what its sharing unfolds it into,
// and never for less than the same content takes as XML.
PlistSize MeasurePlist(std::string_view bytes, uint64_t maxSize);

// Whether the XML that libplist writes of a list that has been read can take no more than `maxSize`, as far as can be
// told without writing it. libplist indents each line by its depth, so that a list that is read as XML may grow many
// times over once written.
bool MayBeWrittenWithin(plist_t root, uint64_t maxSize);

} // namespace platform
