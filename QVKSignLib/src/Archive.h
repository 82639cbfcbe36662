#pragma once

#include "Files.h"

#include <initializer_list>

namespace QVKSignLibInternal {

// Adds `entry` of `folder`, with all below it but `excluded` and the system files of the top folder.
[[nodiscard]] bool addToZip(const fs::path& folder, const fs::path& archive, std::string_view entry,
                            std::initializer_list<std::string_view> excluded = {});

// Extracts into an empty folder. Refuses an archive in which one entry would replace another or land outside.
[[nodiscard]] bool unzip(const fs::path& archive, const fs::path& destination);

} // namespace QVKSignLibInternal
