// One of the soak's two hosts. It takes commands from its standard input, a line each, and answers in the journal.
// Usage: soak_host steady|cycling seed journal
#include "Host.h"

#include <QApplication>
#include <QMainWindow>
#include <glib.h>
#include <iostream>
#include <malloc.h>
#include <poll.h>
#include <sys/wait.h>

namespace soak {
namespace {

size_t HeapInUse()
{
    malloc_trim(0);
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
}

// One that has ended but was never waited for counts too.
bool HasChild()
{
    siginfo_t child{};
    return waitid(P_ALL, 0, &child, WEXITED | WNOHANG | WNOWAIT) == 0;
}

class Clockwork {
public:
    Clockwork(Host& host, const Journal& journal) : m_host(host), m_journal(journal) { Wind(); }

private:
    // Each tick has a timer of its own, so that ticks go on inside a loop that an earlier one has started.
    void Wind()
    {
        g_timeout_add_once(
            20, [](gpointer self) { static_cast<Clockwork*>(self)->Tick(); }, this);
    }

    void Tick()
    {
        Wind();
        pollfd input{STDIN_FILENO, POLLIN};
        if (!m_command.empty())
            AnswerIfDone();
        else if (poll(&input, 1, 0) > 0)
            Obey();
        m_host.Act();
    }

    void Obey()
    {
        if (!std::getline(std::cin, m_command))
            QApplication::exit();
        else if (m_command == "play")
            m_host.Play();
        else if (m_command == "pause")
            m_host.Pause();
        else if (m_command == "load")
            m_host.LoadAll();
        else if (m_command == "unload")
            m_host.UnloadAll();
        else if (m_command == "send")
            m_host.Send(HarbexEventScope_Global);
    }

    std::string FindAwaited() const
    {
        if (m_command == "play")
            return "";
        if ((m_command == "pause" || m_command == "unload") && g_main_depth() > 1)
            return "a nested loop to end";
        if (m_command == "unload" && HasChild())
            return "a child process to go";
        return m_host.FindUnsettled();
    }

    void AnswerIfDone()
    {
        const std::string awaited = FindAwaited();
        if (awaited.empty())
            m_journal.Write("done " + std::exchange(m_command, "") + " " + std::to_string(HeapInUse()));
        else if (awaited != m_awaited)
            m_journal.Write("awaits " + awaited);
        m_awaited = awaited;
    }

    Host& m_host;
    const Journal& m_journal;
    std::string m_command;
    std::string m_awaited;
};

} // namespace
} // namespace soak

int main(int argc, char** argv)
{
    using soak::Host;
    if (argc != 4)
        return 2;
    const std::string name = argv[1];
    const soak::Journal journal(argv[3], name);
    const QApplication application(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QWidget);
    window.show();

    Host host(name == "steady" ? Host::Kind::Steady : Host::Kind::Cycling, std::stoul(argv[2]), journal, window);
    host.SetUp();
    soak::Clockwork clockwork(host, journal);
    QApplication::exec();
    host.Terminate();
}
