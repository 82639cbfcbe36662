/*
 * Starts a program as a child with a socket as its standard input and a file in a temporary folder
 * as both its output streams. Because the output goes to a file, it can be read while the child
 * runs and after it has ended. HasEnded collects the exit status and keeps it. Wait and the
 * destructor close the input first, so that a child reading to the end of its input can finish.
 */
#include "support/Process.h"

#include "support/Wait.h"

#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

namespace test {

namespace {

template <class Result>
Result Check(Result result, const char* call)
{
    if (result < 0)
        throw std::system_error(errno, std::generic_category(), call);
    return result;
}

} // namespace

Process::Process(const Arguments& arguments)
{
    std::vector<char*> argv;
    // These pointers borrow from `arguments`, and execvp needs the null pointer as the end mark.
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    // A socket rather than a pipe: writing to a child that is gone must not raise SIGPIPE.
    int input[2];
    Check(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, input), "socketpair");
    // Both streams get this one descriptor, so they share a file offset and do not overwrite each
    // other. The copies from dup2 lack O_CLOEXEC and survive execvp.
    const int output = Check(open((m_folder / "output").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600), "open");

    m_id = Check(fork(), "fork");
    if (m_id == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        dup2(input[0], STDIN_FILENO);
        dup2(output, STDOUT_FILENO);
        dup2(output, STDERR_FILENO);
        execvp(argv[0], argv.data());
        // Unlike exit, this runs none of the exit handlers copied from the test program.
        _exit(127);
    }
    close(input[0]);
    close(output);
    m_input = input[1];
}

Process::~Process()
{
    CloseInput();
    if (!HasEnded()) {
        Signal(SIGKILL);
        waitpid(m_id, nullptr, 0);
    }
}

void Process::Signal(int signal) const
{
    kill(m_id, signal);
}

void Process::Send(std::string_view text) const
{
    Check(send(m_input, text.data(), text.size(), MSG_NOSIGNAL), "send");
}

std::string Process::Output() const
{
    return ReadFile(m_folder / "output");
}

bool Process::WaitForOutput(std::string_view text) const
{
    return WaitUntil([&] { return Output().find(text) != std::string::npos; });
}

bool Process::HasEnded()
{
    int status = 0;
    // A child can be reaped once, so a known code stops further calls. An end by SIGKILL, signal
    // 9, gives 137.
    if (!m_exitCode && waitpid(m_id, &status, WNOHANG) == m_id)
        m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return m_exitCode.has_value();
}

int Process::Wait()
{
    CloseInput();
    (void)WaitUntil([&] { return HasEnded(); }, 4 * kPatience);
    return m_exitCode.value_or(-1);
}

void Process::CloseInput()
{
    if (m_input >= 0)
        close(m_input);
    m_input = -1;
}

Outcome RunProgram(const Arguments& arguments)
{
    Process process(arguments);
    const int exitCode = process.Wait();
    return {exitCode, process.Output()};
}

} // namespace test
