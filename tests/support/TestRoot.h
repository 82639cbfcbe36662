#pragma once

#include "support/Files.h"

#include <optional>

namespace test {

fs::path SourceFolder();
fs::path BuildFolder();
// The installation that the build leaves.
fs::path StageFolder();

// Sets an environment variable, or with no value removes it, for as long as the object lives.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::optional<std::string>& value);
    ~ScopedVariable();
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_previous;
};

// An empty HARBEX_ROOT for this process and its children.
class TestRoot {
public:
    TestRoot();

    const fs::path& Path() const { return m_folder.Path(); }
    fs::path Home() const { return m_folder / "home"; }
    fs::path SystemServiceFolder() const;
    fs::path UserServiceFolder() const;
    fs::path LogFolder() const { return Home() / "Library/Logs/VORA"; }

    // Links an entry of the staged service folder, such as "lib" or "html", into this root.
    void Install(const fs::path& entry) const;

private:
    TempFolder m_folder;
    ScopedVariable m_variable;
};

} // namespace test
