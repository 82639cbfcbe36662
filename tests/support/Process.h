#pragma once

#include "support/Files.h"

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace test {

using Arguments = std::vector<std::string>;

// A child process, found on the PATH. It is killed when the object goes or the test process dies.
class Process {
public:
    explicit Process(const Arguments& arguments);
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t Id() const { return m_id; }
    void Signal(int signal) const;

    // Writes to its standard input.
    void Send(std::string_view text) const;
    // All it has written to its standard output and standard error so far.
    std::string Output() const;
    [[nodiscard]] bool WaitForOutput(std::string_view text) const;

    bool HasEnded();
    // Closes its input and answers its exit code: 128 plus the signal that ended it, or -1 if it does not end.
    int Wait();

private:
    void CloseInput();

    TempFolder m_folder;
    int m_input = -1;
    pid_t m_id = -1;
    std::optional<int> m_exitCode;
};

struct Outcome {
    int exitCode;
    std::string output;
};

// Runs a program to its end.
Outcome RunProgram(const Arguments& arguments);

} // namespace test
