#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The XML form of a property list with each run of character data that holds references written instead as CDATA of
// the text they stand for. libplist's XML reader replaces references in time quadratic in the length of their run,
// which holds it for minutes on a file of little else, such as one whose value is many '&', and takes CDATA as it is.
// Nothing when a reference is one that libplist refuses as well. Linear in the size of the list.
std::optional<std::string> WithReferencesReplaced(std::string_view xml);

} // namespace platform
