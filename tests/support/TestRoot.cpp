/*
 * Gives a test a private folder tree and points HARBEX_ROOT at it, for this process and those it
 * starts, until the TestRoot goes. The tree holds just an empty home until Install links entries
 * of the build's stage into it.
 */
#include "support/TestRoot.h"

#include <cstdlib>

namespace test {

namespace {

constexpr const char* kServiceFolder = "Library/Application Support/Orvel/QEXServiceManager4";

void SetVariable(const char* name, const std::optional<std::string>& value)
{
    if (value)
        setenv(name, value->c_str(), 1);
    else
        unsetenv(name);
}

} // namespace

fs::path SourceFolder()
{
    return SOURCE_FOLDER;
}

fs::path BuildFolder()
{
    return BUILD_FOLDER;
}

fs::path StageFolder()
{
    return BuildFolder() / "stage";
}

ScopedVariable::ScopedVariable(const char* name, const std::optional<std::string>& value) : m_name(name)
{
    if (const char* previous = std::getenv(name))
        m_previous = previous;
    SetVariable(name, value);
}

ScopedVariable::~ScopedVariable()
{
    SetVariable(m_name, m_previous);
}

// The folder is declared before the variable, so its path exists when the variable is set.
TestRoot::TestRoot() : m_variable("HARBEX_ROOT", m_folder.Path())
{
    fs::create_directory(Home());
}

fs::path TestRoot::SystemServiceFolder() const
{
    return Path() / kServiceFolder;
}

fs::path TestRoot::UserServiceFolder() const
{
    return Home() / kServiceFolder;
}

void TestRoot::Install(const fs::path& entry) const
{
    const fs::path link = SystemServiceFolder() / entry;
    fs::create_directories(link.parent_path());
    // canonical throws when the stage lacks the entry, so no dangling link is left.
    fs::create_symlink(fs::canonical(StageFolder() / kServiceFolder / entry), link);
}

} // namespace test
