#include "system/Folders.h"

#include "system/Account.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace kzfoundation::system {

namespace {

// Empty when nothing is moved. A privileged process does not take this from its caller.
std::string Root()
{
    const char* root = secure_getenv("HARBEX_ROOT");
    return root ? root : "";
}

} // namespace

Account CurrentAccount()
{
    passwd entry{};
    passwd* found = nullptr;
    std::string texts(16384, '\0');
    getpwuid_r(getuid(), &entry, texts.data(), texts.size(), &found);
    if (!found)
        return {};
    return {found->pw_name ? found->pw_name : "", found->pw_dir ? found->pw_dir : ""};
}

std::string LibraryFolder()
{
    return Root() + "/Library";
}

std::string HomeFolder()
{
    if (const std::string root = Root(); !root.empty())
        return root + "/home";
    const std::string home = CurrentAccount().home;
    return home.empty() ? "/var/empty" : home;
}

} // namespace kzfoundation::system
