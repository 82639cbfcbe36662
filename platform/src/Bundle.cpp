#include "platform/Bundle.h"

#include <dlfcn.h>
#include <filesystem>
#include <link.h>
#include <sys/stat.h>

namespace platform {

namespace {

// An empty path would open the program itself, and the loader would wait for ever for a pipe's writer. A bare name is
// looked for where the system keeps libraries.
bool MayOpen(const std::string& path)
{
    struct stat status {};
    return !path.empty() &&
           (path.find('/') == std::string::npos || (stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)));
}

} // namespace

Bundle::Bundle(void* handle) : m_handle(handle, dlclose) {}

std::optional<Bundle> Bundle::OpenLibrary(const std::string& path)
{
    void* handle = MayOpen(path) ? dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL) : nullptr;
    return handle ? std::optional(Bundle(handle)) : std::nullopt;
}

std::optional<Bundle> Bundle::OpenFramework(const std::string& folder)
{
    const std::filesystem::path path(folder);
    return OpenLibrary(path / path.stem());
}

void Bundle::KeepLoaded() const
{
    link_map* library = nullptr;
    if (dlinfo(m_handle.get(), RTLD_DI_LINKMAP, &library) == 0)
        dlopen(library->l_name, RTLD_LAZY | RTLD_NOLOAD);
}

void* Bundle::FindSymbol(const char* name) const
{
    return dlsym(m_handle.get(), name);
}

} // namespace platform
