// Runs two hosts in rounds. In each they act at random for a while; then everything that is under way has to end, and
// with all extensions unloaded they have to hold no more than they did before.
// Usage: soak seconds seed folder
#include "Footprint.h"
#include "Ledger.h"
#include "support/Display.h"
#include "support/ExtensionFolder.h"
#include "support/ProcessTree.h"
#include "support/SignedPackage.h"
#include "support/Wait.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <list>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <utility>

namespace soak {
namespace {

using namespace std::chrono_literals;
using namespace test;
using Clock = std::chrono::steady_clock;

constexpr auto kPlayTime = 12s;
// Counted afresh for each Await. It has to exceed kPlayTime, because Run spends the playing time
// inside an Await too.
constexpr auto kWatchdog = 2 * kPatience;

void InstallExtensions(const TestRoot& root)
{
    const auto script = [](const char* name) { return ReadFile(SourceFolder() / "tests/soak" / name); };
    int count = 0;
    // Makes ten extensions, from page.Panel.0 to player.ModalDialog.9. The running count keeps the
    // ids apart where a type is listed twice.
    for (const std::string kind : {"page", "player"}) {
        for (const std::string type : {"Panel", "Panel", "Modeless", "Modeless", "ModalDialog"}) {
            const std::string id = kind + "." + type + "." + std::to_string(count++);
            const std::string file = kind == "page" ? "./index.html" : "./main.zbn";
            const std::string code = script("party.js") + script((kind + ".js").c_str());
            const fs::path folder =
                InstallExtension(root, {.id = id, .type = type, .mainPath = file, .size = {{160, 80}}, .menu = id});
            WriteFile(folder / file,
                      kind == "page" ? "<title>" + id + "</title>" + id + "<script>" + code + "</script>" : code);
            // Signed only now that the main file has been written into the folder.
            SignFolder(folder);
        }
    }
}

struct Host {
    Host(const std::string& kind, unsigned seed, const fs::path& journal)
        : name(kind), process({SOAK_HOST, kind, std::to_string(seed), journal})
    {
    }

    // Joins what can be measured from outside with the heap size that the host last reported, so
    // it is only as fresh as the last "done" line.
    Footprint Measure() const { return Footprint::Measure(process.Id(), heapBytes); }

    const std::string name;
    Process process;
    // Empty when the last command has been answered.
    std::string awaited;
    long heapBytes = 0;
    // The first entry is taken before any playing and is the baseline for the later ones.
    std::vector<Footprint> rounds;
};

// Drives both hosts from a single thread. Commands go out through their standard input, and
// answers come back through the shared journal, which is read only inside Await. Enter sorts its
// lines into the state of a host, the action counts or the ledger, and the conditions passed to
// Await look at that state.
class Soak {
public:
    Soak(unsigned seed, const fs::path& folder) : m_folder(folder)
    {
        for (const char* entry : {"lib", "html", "player", "StageManager"})
            m_root.Install(entry);
        InstallExtensions(m_root);
        // The hosts open the journal without creating it, so it has to exist before they start.
        WriteFile(folder / "journal", "");
        m_journal.open(folder / "journal");
        // The seeds differ by one: with 7 given, steady gets 7 and cycling gets 8.
        for (const char* name : {"steady", "cycling"})
            m_hosts.emplace_back(name, seed++, folder / "journal");
        // Noted once the display and the hosts are running, so that these do not count as strays
        // later.
        m_ownProcesses = ChildrenOf(getpid());
    }

    // Also runs when Run throws, so a failed soak leaves its logs behind. The hosts still exist
    // here, as members are destroyed after this body.
    ~Soak()
    {
        for (const Host& host : m_hosts)
            WriteFile(m_folder / (host.name + ".output"), host.process.Output());
        WriteFile(m_folder / "library.log", ReadFile(m_root.LogFolder() / "vora4-TestHost.log"));
    }

    void Run(std::chrono::seconds duration)
    {
        // Gives the baseline, round 0, before the hosts have acted at random.
        Rest();
        for (const auto end = Clock::now() + duration; Clock::now() < end;) {
            Command("play");
            // The last round is cut short: with 5 seconds left it lasts 5, not 12.
            const auto pause = std::min(end, Clock::now() + kPlayTime);
            // Waits through Await rather than sleeping, so that a fault or the end of a host stops
            // the run at once.
            Await([&] { return Clock::now() < pause ? "the end of the round" : ""; });
            Command("pause");
            Rest();
        }
        Quit();
    }

    // False when memory has grown.
    bool Report() const
    {
        for (const auto& [action, count] : m_actions)
            std::cout << action << ": " << count << "\n";
        std::cout << "events: " << m_ledger.Sent() << " sent, " << m_ledger.Heard() << " heard in order, "
                  << m_ledger.Waived() << " deliveries waived as a party went\n";
        // Counts the failures instead of stopping at the first, so that both hosts are judged.
        return std::ranges::count(m_hosts, false, [](auto& host) { return JudgeMemory(host.name, host.rounds); }) == 0;
    }

private:
    // Returns when both hosts have answered and every event has been heard.
    void Command(const std::string& command)
    {
        // Both get the command before either is waited for, so that they carry it out side by
        // side.
        for (Host& host : m_hosts) {
            host.awaited = "its answer to " + command;
            host.process.Send(command + "\n");
        }
        for (const Host& host : m_hosts)
            Await([&] { return host.awaited.empty() ? "" : host.name + ", " + host.awaited; });
        // Hosts that play go on sending, so something may be owed at any time. After other
        // commands the queues must run empty.
        if (command != "play")
            Await([&] { return m_ledger.FindOwed(); });
    }

    // Whatever went before, each host has then run all extensions since its set-up, and is connected to the other.
    void Rest()
    {
        // Events are sent once with the extensions loaded and once with them unloaded.
        for (const char* command : {"load", "send", "unload", "send"})
            Command(command);
        Await([&] { return FindStrayProcess(); });
        // The host has no action for this word, but still answers once it is settled. That brings
        // a heap size taken after the stray processes have gone.
        Command("measure");
        for (Host& host : m_hosts) {
            Await([&] {
                // Descriptors may close a little late, so a surplus over the baseline is waited
                // out before measuring. With 40 in round 0, a count of 43 waits and 40 or fewer
                // goes on.
                const bool hasMore = !host.rounds.empty() && host.Measure().descriptors > host.rounds[0].descriptors;
                return hasMore ? host.name + " to close its descriptors" : "";
            });
            host.rounds.push_back(host.Measure());
            std::cout << "round " << host.rounds.size() - 1 << ", " << host.name << ": " << host.rounds.back()
                      << std::endl;
        }
    }

    // They end with every extension running.
    void Quit()
    {
        Command("load");
        for (Host& host : m_hosts) {
            if (const int exitCode = host.process.Wait())
                throw std::runtime_error(host.name + " quit with " + std::to_string(exitCode));
        }
        // From here on WatchChildren no longer takes the end of a host for a failure.
        m_hasQuit = true;
        Await([&] { return FindStrayProcess(); });
    }

    // Looks at descendants of any depth, so a process started by a host counts as well. Only those
    // noted in the constructor are exempt.
    std::string FindStrayProcess() const
    {
        for (const pid_t process : DescendantsOf(getpid())) {
            if (std::ranges::count(m_ownProcesses, process) == 0)
                return "process " + std::to_string(process) + " to end";
        }
        return "";
    }

    // `findAwaited` says what is still missing.
    void Await(const std::function<std::string()>& findAwaited)
    {
        // The journal is read before the children are checked, so a host that wrote a fault and
        // then ended is reported with its fault and not just its exit code. The condition comes
        // last and sees the newest state, and it is tried at least once before the deadline
        // counts.
        for (const auto deadline = Clock::now() + kWatchdog;; std::this_thread::sleep_for(20ms)) {
            ReadJournal();
            WatchChildren();
            const std::string awaited = findAwaited();
            if (awaited.empty())
                return;
            if (Clock::now() > deadline)
                throw std::runtime_error("waited in vain for " + awaited);
        }
    }

    void WatchChildren()
    {
        for (Host& host : m_hosts) {
            if (!m_hasQuit && host.process.HasEnded())
                throw std::runtime_error(host.name + " ended with " + std::to_string(host.process.Wait()));
        }
        siginfo_t ended{};
        // WNOWAIT only looks, leaving the ended child to be collected. Adopted orphans are then
        // reaped here, while a process of our own keeps its status for its Process object.
        // Resetting si_pid keeps an old id from being taken for a new one.
        while (waitid(P_ALL, 0, &ended, WEXITED | WNOHANG | WNOWAIT) == 0 && ended.si_pid != 0 &&
               std::ranges::count(m_ownProcesses, ended.si_pid) == 0)
            waitpid(std::exchange(ended.si_pid, 0), nullptr, 0);
    }

    // The last line may be only partly there.
    void ReadJournal()
    {
        // Reaching the end last time left the stream in a failed state, in which it would read
        // nothing more.
        m_journal.clear();
        for (std::string part; std::getline(m_journal, part);) {
            // A piece that stops at the end of the file has no line break yet and is kept. "steady
            // done pa" followed by "use 512" and a line break is entered once, as a single line.
            m_line += part;
            if (!m_journal.eof())
                Enter(std::istringstream(std::exchange(m_line, "")));
        }
    }

    void Enter(std::istringstream words)
    {
        std::string name, verb, text;
        words >> name >> verb >> std::ws;
        Host& host = *std::ranges::find(m_hosts, name, &Host::name);
        if (verb == "fault" && std::getline(words, text))
            throw std::runtime_error(name + ": " + text);
        // Only the action is counted; an id after it is left unread. An "awaits" line replaces the
        // text in `awaited`, so the command stays open and a timeout names what the host is stuck
        // on.
        if (verb == "did" && words >> text)
            ++m_actions[text];
        else if (verb == "done" && words >> text >> host.heapBytes)
            host.awaited.clear();
        else if (verb == "awaits")
            std::getline(words, host.awaited);
        else
            m_ledger.Enter(name, verb, words);
    }

    const fs::path m_folder;
    TestRoot m_root;
    // Declared before m_hosts and therefore destroyed after it, so the display outlasts the
    // programs that use it.
    Display m_display;
    std::list<Host> m_hosts;
    std::vector<pid_t> m_ownProcesses;
    bool m_hasQuit = false;
    std::ifstream m_journal;
    std::string m_line;
    Ledger m_ledger;
    std::map<std::string, long> m_actions;
};

} // namespace
} // namespace soak

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "Usage: soak seconds seed folder\n";
        return 2;
    }
    // An orphan becomes a child of this process, and so cannot be left over unseen.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    try {
        std::cout << "Soaking for " << argv[1] << " seconds with the seed " << argv[2] << std::endl;
        // Lives inside the try block, so its destructor has written the logs before the handler
        // points to the folder.
        soak::Soak soak(std::stoul(argv[2]), argv[3]);
        soak.Run(std::chrono::seconds(std::stoi(argv[1])));
        if (!soak.Report())
            throw std::runtime_error("memory has grown");
    } catch (const std::exception& error) {
        std::cout << "FAILED: " << error.what() << "\nSee " << argv[3] << "\n";
        return 1;
    }
    std::cout << "Passed\n";
}
