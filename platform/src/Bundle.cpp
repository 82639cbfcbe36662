#include "platform/Bundle.h"

#include "platform/Descriptor.h"

#include <cinttypes>
#include <cstdio>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <link.h>
#include <mutex>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <vector>

namespace platform {

namespace {

// Loading, looking at and unloading are done one at a time, so that the names tried below are not taken by another
// thread meanwhile, and the loader's records are read only while no other thread of ours changes them.
std::mutex s_loading;

void Unload(void* handle)
{
    const std::lock_guard lock(s_loading);
    dlclose(handle);
}

// The name of the loaded object behind `handle`.
std::string NameOf(void* handle)
{
    link_map* library = nullptr;
    return dlinfo(handle, RTLD_DI_LINKMAP, &library) == 0 && library->l_name ? library->l_name : "";
}

// Whether the object behind `handle` was mapped from the file that `file` holds open. Its names cannot tell: the
// loader adds to an object every name by which it was found again, and descriptor numbers are used again.
bool IsLoadedFrom(void* handle, const Descriptor& file)
{
    link_map* library = nullptr;
    struct stat status {};
    if (dlinfo(handle, RTLD_DI_LINKMAP, &library) != 0 || fstat(file.Get(), &status) != 0)
        return false;
    const auto address = reinterpret_cast<uintptr_t>(library->l_ld);
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        uintptr_t start = 0;
        uintptr_t end = 0;
        unsigned major = 0;
        unsigned minor = 0;
        unsigned long inode = 0;
        if (std::sscanf(line.c_str(), "%" SCNxPTR "-%" SCNxPTR " %*s %*s %x:%x %lu", &start, &end, &major, &minor,
                        &inode) == 5 &&
            start <= address && address < end)
            return makedev(major, minor) == status.st_dev && inode == status.st_ino;
    }
    return false;
}

// Loads the file that `file` holds open, so that what is loaded is the very file that was looked at, not whatever has
// taken its name since. The loader knows objects by the names they were loaded and found by, so a name under which
// another object is known is passed over for another number of the same file.
void* LoadOpenFile(const Descriptor& file, int flags)
{
    constexpr int kMostTries = 16;
    std::vector<Descriptor> copies;
    int number = file.Get();
    for (int tries = 0; tries < kMostTries; ++tries) {
        const std::string name = "/proc/self/fd/" + std::to_string(number);
        // Finds an object known by this name, or else one loaded from the same file by any name.
        void* loaded = dlopen(name.c_str(), flags | RTLD_NOLOAD);
        if (!loaded)
            return dlopen(name.c_str(), flags);
        if (IsLoadedFrom(loaded, file))
            return loaded;
        dlclose(loaded);
        copies.emplace_back(fcntl(file.Get(), F_DUPFD_CLOEXEC, 0));
        if (!copies.back())
            return nullptr;
        number = copies.back().Get();
    }
    return nullptr;
}

} // namespace

Bundle::Bundle(void* handle) : m_handle(handle, Unload) {}

std::optional<Bundle> Bundle::OpenLibrary(const std::string& path)
{
    constexpr int kFlags = RTLD_LAZY | RTLD_LOCAL;
    std::unique_lock lock(s_loading);
    void* handle = nullptr;
    // A bare name is looked for where the system keeps libraries. An empty one would open the program itself.
    if (!path.empty() && path.find('/') == std::string::npos)
        handle = dlopen(path.c_str(), kFlags);
    else if (const Descriptor file = OpenRegularFileForReading(path.c_str()))
        handle = LoadOpenFile(file, kFlags);
    lock.unlock();
    return handle ? std::optional(Bundle(handle)) : std::nullopt;
}

std::optional<Bundle> Bundle::OpenFramework(const std::string& folder)
{
    const std::filesystem::path path(folder);
    return OpenLibrary(path / path.stem());
}

void Bundle::KeepLoaded() const
{
    const std::lock_guard lock(s_loading);
    if (const std::string name = NameOf(m_handle.get()); !name.empty())
        dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD);
}

void* Bundle::FindSymbol(const char* name) const
{
    return dlsym(m_handle.get(), name);
}

} // namespace platform
