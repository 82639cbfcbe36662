#pragma once

#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace platform {

// A child process that outlives neither this object nor the thread that launched it. Of this process's
// descriptors it shares only the three standard ones.
class Task {
public:
    // No shell is involved. Null when the program cannot be started.
    static std::unique_ptr<Task> Launch(const std::string& path, const std::vector<std::string>& arguments);

    explicit Task(pid_t id) : m_id(id) {}
    // Kills the process and waits until it is gone.
    ~Task();
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    pid_t Id() const { return m_id; }

    // Ends the process and those it started, even if they are stopped. Any thread.
    void Kill() const;
    // Any thread.
    void WaitUntilExit() const;

private:
    const pid_t m_id;
};

} // namespace platform
