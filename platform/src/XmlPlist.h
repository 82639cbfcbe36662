#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The binary form of a property list that is given in its XML form, for libplist's binary reader, so that any list
// reads in time linear in its size. libplist's XML reader replaces references in time quadratic in the length of
// their run of text, and fills each dictionary through a hash table whose keys can be chosen to collide, in time
// quadratic in its size; its binary reader does neither.
//
// Read as libplist's XML reader reads it: the text of strings and keys is kept byte for byte, so that what its writer
// makes of any value reads back the same, and a key held twice keeps its first place and its last value. Nothing for
// a list that it refuses as well, for one whose text holds a NUL, and for one with more than white space, comments and
// instructions after its value, some of which libplist passes over.
std::optional<std::string> BinaryOfXml(std::string_view xml);

} // namespace platform
