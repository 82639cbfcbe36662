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
// Read as libplist's XML reader reads it, so that every list that it reads has the same values here: it ends with its
// value, takes references, comments and character data as libplist does, and a key held twice keeps its first place
// and its last value. Where libplist is plainly at fault, this reader is not: text ends at its first NUL, which
// libplist keeps in a value that its accessors see no further than that NUL and that its writer writes whole; and
// values may lie at most as deep as the serializer allows. Nothing for any other list, with `fault` saying what
// stopped the read and where.
std::optional<std::string> BinaryOfXml(std::string_view xml, std::string& fault);

} // namespace platform
