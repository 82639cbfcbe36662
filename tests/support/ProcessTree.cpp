/*
 * Works out family relations between processes from a fresh reading of /proc at each call.
 * ChildrenByParent groups the running processes by parent, and the lookups start from that map.
 * Zombies are treated as having no parent, so they appear in no list and count as gone.
 */
#include "support/ProcessTree.h"

#include "support/Files.h"

#include <algorithm>
#include <map>
#include <optional>
#include <sstream>

namespace test {

namespace {

std::optional<pid_t> ParentOf(pid_t process)
{
    const std::string status = ReadFile("/proc/" + std::to_string(process) + "/stat");
    // The name in parentheses may itself contain ")", so parsing starts after the last one. For an
    // empty text, npos + 1 wraps to 0 and the extraction below fails.
    std::istringstream fields(status.substr(status.rfind(')') + 1));
    char state = 0;
    pid_t parent = 0;
    return fields >> state >> parent && state != 'Z' ? std::optional(parent) : std::nullopt;
}

std::map<pid_t, std::vector<pid_t>> ChildrenByParent()
{
    std::map<pid_t, std::vector<pid_t>> children;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const pid_t process = std::atoi(entry.path().filename().c_str());
        if (const std::optional<pid_t> parent = ParentOf(process))
            children[*parent].push_back(process);
    }
    return children;
}

} // namespace

std::vector<pid_t> ChildrenOf(pid_t parent)
{
    return ChildrenByParent()[parent];
}

std::vector<pid_t> DescendantsOf(pid_t ancestor)
{
    auto children = ChildrenByParent();
    std::vector<pid_t> descendants = children[ancestor];
    // An index stays valid while the vector grows, and the loop also visits the descendants it
    // appends.
    for (size_t index = 0; index < descendants.size(); ++index)
        std::ranges::copy(children[descendants[index]], std::back_inserter(descendants));
    return descendants;
}

bool AreGone(const std::vector<pid_t>& processes)
{
    return std::ranges::none_of(processes, [](pid_t process) { return ParentOf(process).has_value(); });
}

} // namespace test
