#include "platform/Url.h"

#include "base/FreeWith.h"

#include <filesystem>
#include <glib.h>

namespace platform {

std::optional<std::string> FileUrlFromPath(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error)
        return std::nullopt;
    const kzfoundation::base::Owned<char, g_free> url(g_filename_to_uri(absolute.c_str(), "localhost", nullptr));
    return url ? std::optional<std::string>(url.get()) : std::nullopt;
}

} // namespace platform
