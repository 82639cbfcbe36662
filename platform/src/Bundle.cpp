#include "platform/Bundle.h"

#include <dlfcn.h>
#include <filesystem>
#include <link.h>

namespace platform {

Bundle::Bundle(void* handle) : m_handle(handle, dlclose) {}

std::optional<Bundle> Bundle::OpenLibrary(const std::string& path)
{
    // An empty path would open the program itself.
    void* handle = path.empty() ? nullptr : dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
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
