#pragma once

#include <memory>
#include <optional>
#include <string>

namespace platform {

// Code that is loaded at run time, with its symbols kept to itself. It stays loaded while any copy of the bundle lives.
class Bundle {
public:
    // Loads a library by its path, or by its bare name from where the system keeps libraries.
    static std::optional<Bundle> OpenLibrary(const std::string& path);
    // Loads the library "Name" from the folder "Name.framework".
    static std::optional<Bundle> OpenFramework(const std::string& folder);

    // The C function of that name, or null. `Function` is its type, for example `int(const char*)`.
    template <class Function>
    Function* Find(const char* name) const
    {
        return reinterpret_cast<Function*>(FindSymbol(name));
    }

    // Leaves the code in the process for good.
    void KeepLoaded() const;

private:
    explicit Bundle(void* handle);

    void* FindSymbol(const char* name) const;

    std::shared_ptr<void> m_handle;
};

} // namespace platform
