#pragma once

#include <optional>
#include <string>

namespace platform {

// The "file://localhost/..." URL of a file, percent-encoded. A relative path counts from the current folder;
// an empty one has no URL.
std::optional<std::string> FileUrlFromPath(const std::string& path);

} // namespace platform
