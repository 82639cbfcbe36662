#pragma once

#include <csignal>

namespace test {

// Makes the process ignore SIGCHLD while it lives, as some hosts do. The system then reaps their children itself, and
// no exit status is left for anyone to collect.
class IgnoredChildren {
public:
    IgnoredChildren() : m_previous(std::signal(SIGCHLD, SIG_IGN)) {}
    ~IgnoredChildren() { std::signal(SIGCHLD, m_previous); }
    IgnoredChildren(const IgnoredChildren&) = delete;
    IgnoredChildren& operator=(const IgnoredChildren&) = delete;

private:
    const sighandler_t m_previous;
};

} // namespace test
