#pragma once

#include <chrono>
#include <filesystem>
#include <functional>

namespace test {

// Generous, because it only runs out in a test that fails.
inline constexpr std::chrono::seconds kPatience{60};

// Runs the main loop, as a host would, until `condition` holds. False when it never did.
[[nodiscard]] bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = kPatience);

// Sleeps in the main loop without a limit, and asks `isDone` only when something has woken it.
void RunLoopUntil(const std::function<bool()>& isDone);

// Runs the main loop until it has nothing left to do right now.
void RunPending();

// Runs `work`, which must not wait for the other end of the named pipe at `pipe`, and answers whether it ended within
// the patience. Should it wait all the same, the pipe is then given a reader and an empty writer, so that it goes on.
[[nodiscard]] bool EndsWithoutWaitingFor(const std::filesystem::path& pipe, const std::function<void()>& work);

} // namespace test
