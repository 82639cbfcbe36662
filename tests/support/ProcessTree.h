#pragma once

#include <sys/types.h>
#include <vector>

// A process that has ended counts as gone, even while it waits to be reaped.
namespace test {

std::vector<pid_t> ChildrenOf(pid_t parent);
std::vector<pid_t> DescendantsOf(pid_t ancestor);
bool AreGone(const std::vector<pid_t>& processes);

} // namespace test
