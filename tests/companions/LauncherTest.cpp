#include "launcher/Launcher.h"
#include "platform/SocketFolder.h"
#include "support/HeapInUse.h"
#include "support/Process.h"
#include "support/TestRoot.h"
#include "support/Wait.h"

#include <csignal>
#include <functional>
#include <gmock/gmock.h>
#include <limits>
#include <map>
#include <mutex>
#include <poll.h>
#include <regex>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <thread>

namespace {

using namespace test;
using namespace std::chrono_literals;
using Texts = std::vector<std::string>;

// A numbered text of a mebibyte, which a test that cuts what it hears at the first space knows by its number.
std::string Large(int number)
{
    return std::to_string(number) + " " + std::string(1 << 20, 'x');
}

// How soon a live host must hear an event while others do their worst. A sanitizer makes every copy of an event cost
// several times more, and a loaded run of its build needs the margin.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
constexpr std::chrono::milliseconds kPromptly{3000};
#else
constexpr std::chrono::milliseconds kPromptly{1000};
#endif

class LauncherTest : public testing::Test {
protected:
    ~LauncherTest() override
    {
        Terminate2();
        GiveBack();
    }

    Status_ Register()
    {
        Status_ status{};
        RegisterForEvents("test", OnEvent, this, &status);
        return status;
    }

    static int Ping(const std::string& data) { return Send("ping", data); }

    static int Send(const char* type, const std::string& data)
    {
        const EventData_ event{.type = type, .appId = "self", .data = data.c_str()};
        Status_ status{};
        DispatchEvent("test", &event, &status);
        FreeStatusData(&status);
        return status.code;
    }

    static std::unique_ptr<Process> StartPeer(const char* name)
    {
        auto peer = std::make_unique<Process>(Arguments{LAUNCHER_PEER, name});
        EXPECT_TRUE(peer->WaitForOutput("status 0"));
        return peer;
    }

    // Whether exactly these texts came from the sender, in this order, within the time.
    bool Hears(const std::string& sender, const Texts& expected, std::chrono::milliseconds limit = kPatience)
    {
        const auto heard = [&] {
            const std::lock_guard lock(m_mutex);
            return m_heard[sender].size();
        };
        if (!WaitUntil([&] { return heard() >= expected.size(); }, limit))
            return false;
        const std::lock_guard lock(m_mutex);
        return m_heard[sender] == expected;
    }

    fs::path SocketFolder() const { return m_root.Home() / "Library/Caches/Orvel/QEXServiceManager4/events"; }

    // A connection to the peer's socket, over which the test may send whatever it likes.
    platform::Descriptor ConnectTo(const Process& peer) const
    {
        const std::optional folder = platform::SocketFolder::Open(SocketFolder());
        platform::Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        EXPECT_EQ(folder->Connect(socket, NameOf(peer)), 0) << strerror(errno);
        return socket;
    }

    // Leaves the peer's queue of connections full, as a flood of connections does while the peer takes none.
    void FillQueueOf(const Process& peer) const
    {
        const std::optional folder = platform::SocketFolder::Open(SocketFolder());
        const std::string name = NameOf(peer);
        for (;;) {
            // Once closed, a connection still waits in the queue until it is taken.
            const platform::Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
            if (folder->Connect(socket, name) != 0) {
                EXPECT_EQ(errno, EAGAIN) << strerror(errno);
                return;
            }
        }
    }

    // Three processes connect to the listener as fast as they can for 8 s. From once they are under way, a ping
    // that `tick` sends every 0.5 s has to bring back the listener's answer within the limit, and so does one after the
    // flood within 5 s. What `tick` answers lives until then, and a ticker's output is shown if it is not heard.
    void TickThroughAFlood(std::chrono::seconds limit,
                           const std::function<std::unique_ptr<Process>(const std::string&)>& tick)
    {
        ASSERT_EQ(Register().code, 0);
        const auto listener = StartPeer("listener");
        std::vector<std::unique_ptr<Process>> hogs;
        for (int index = 0; index < 3; ++index) {
            hogs.push_back(std::make_unique<Process>(
                Arguments{LAUNCHER_PEER, "hog", "hog", SocketFolder(), NameOf(*listener), "8"}));
        }
        ASSERT_TRUE(hogs.front()->WaitForOutput("flooding"));

        Texts sent;
        for (auto at = std::chrono::steady_clock::now(); !hogs.front()->HasEnded(); at += 500ms) {
            ASSERT_TRUE(WaitUntil([&] { return std::chrono::steady_clock::now() >= at; }));
            sent.push_back(std::to_string(sent.size()));
            const std::unique_ptr<Process> ticker = tick(sent.back());
            ASSERT_TRUE(Hears("listener", sent, limit))
                << "tick " << sent.size() << ", the listener said:\n"
                << listener->Output() << (ticker ? "and the ticker:\n" + ticker->Output() : "");
        }
        EXPECT_GE(sent.size(), 8u) << "the flood ended early";
        for (const auto& hog : hogs)
            EXPECT_TRUE(hog->WaitForOutput("done"));
        sent.push_back("after");
        ASSERT_EQ(Ping(sent.back()), 0);
        EXPECT_TRUE(Hears("listener", sent, 5s));
    }

    std::string NameOf(const Process& peer) const
    {
        for (const fs::directory_entry& entry : fs::directory_iterator(SocketFolder())) {
            if (const std::string name = entry.path().filename(); name.starts_with(std::to_string(peer.Id()) + "-"))
                return name;
        }
        ADD_FAILURE() << "no socket of " << peer.Id();
        return "";
    }

    // What a peer started by StartPeer answers to a word, "heap" or "heard", with a number. What it holds by its own
    // count, in bytes, is also sound in a build with a sanitizer.
    static long Ask(const Process& peer, const std::string& word)
    {
        const auto answers = [&] {
            std::vector<long> numbers;
            const std::string output = peer.Output(), answer = word + " ";
            for (size_t found = output.find(answer); found != output.npos; found = output.find(answer, found + 1))
                numbers.push_back(std::stol(output.substr(found + answer.size())));
            return numbers;
        };
        const size_t asked = answers().size();
        peer.Send(word + "\n");
        if (!WaitUntil([&] { return answers().size() > asked; })) {
            ADD_FAILURE() << "the peer did not answer " << word;
            return std::numeric_limits<long>::max() / 2;
        }
        return answers().back();
    }

    static long HeapOf(const Process& peer) { return Ask(peer, "heap"); }

    // The events that the bus said it could not give, and what it said.
    std::vector<std::pair<int, std::string>> Missed()
    {
        const std::lock_guard lock(m_mutex);
        return m_missed;
    }

    // The memory that the ring of a process holds.
    static size_t RingOf(pid_t process)
    {
        const fs::path folder = "/proc/" + std::to_string(process) + "/fd";
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            std::error_code error;
            if (fs::read_symlink(entry.path(), error).string().starts_with("/memfd:harbex-events")) {
                struct stat status {};
                if (stat(entry.path().c_str(), &status) == 0)
                    return size_t(status.st_blocks) * 512;
            }
        }
        ADD_FAILURE() << "no ring in " << process;
        return 0;
    }

    size_t Held()
    {
        const std::lock_guard lock(m_mutex);
        return m_held.size();
    }

    // As a host whose main thread has caught up again.
    void GiveBack()
    {
        const std::lock_guard lock(m_mutex);
        m_holding = false;
        for (EventData_* event : std::exchange(m_held, {}))
            Take(event);
    }

    TestRoot m_root;
    // While set, events are kept as they came, as by a host whose main thread is busy.
    bool m_holding = false;
    // While set, what is heard is kept only up to its first space, so that many large events cost the test nothing.
    bool m_cutAtSpace = false;

private:
    static void OnEvent(void* context, EventData_* event)
    {
        auto* self = static_cast<LauncherTest*>(context);
        const std::lock_guard lock(self->m_mutex);
        if (self->m_holding)
            self->m_held.push_back(event);
        else
            self->Take(event);
    }

    void Take(EventData_* event)
    {
        const std::string_view data = event->data;
        if (event->failed)
            m_missed.emplace_back(event->statusCode, event->statusMessage);
        else
            m_heard[event->appId].emplace_back(m_cutAtSpace ? data.substr(0, data.find(' ')) : data);
        FreeEventData(event);
    }

    std::mutex m_mutex;
    std::map<std::string, Texts> m_heard;
    std::vector<EventData_*> m_held;
    std::vector<std::pair<int, std::string>> m_missed;
};

TEST_F(LauncherTest, EventsKeepTheirOrderWhileOnePeerIsStoppedAndAnotherKilled)
{
    ASSERT_EQ(Register().code, 0);
    const auto healthy = StartPeer("healthy"), stopped = StartPeer("stopped"), killed = StartPeer("killed");
    stopped->Signal(SIGSTOP);

    // More than a socket holds, in sizes from nothing to several reads.
    Texts sent;
    for (int index = 0; index < 300; ++index) {
        sent.push_back(index == 0 ? ""
                                  : std::to_string(index) + "é\n" + std::string(index % 40 == 1 ? 100'000 : 0, 'x'));
        ASSERT_EQ(Ping(sent.back()), 0);
        if (index == 150)
            killed->Signal(SIGKILL);
    }
    EXPECT_TRUE(Hears("self", sent));
    EXPECT_TRUE(Hears("healthy", sent));

    stopped->Signal(SIGCONT);
    EXPECT_TRUE(Hears("stopped", sent));
}

TEST_F(LauncherTest, TheEndWaitsForNoOtherHostAndAHostThatHadMappedTheRingHearsWhatWasSentJustBefore)
{
    ASSERT_EQ(Register().code, 0);
    const auto stopped = StartPeer("stopped"), live = StartPeer("live");
    // Each peer has mapped this process's ring once it answers, and this process the peer's.
    ASSERT_EQ(Ping("hello"), 0);
    ASSERT_TRUE(Hears("stopped", {"hello"}));
    ASSERT_TRUE(Hears("live", {"hello"}));
    stopped->Signal(SIGSTOP);

    for (int number = 0; number < 3; ++number)
        ASSERT_EQ(Send("load", Large(number)), 0);
    const auto start = std::chrono::steady_clock::now();
    Terminate2();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    EXPECT_TRUE(WaitUntil([&] { return Ask(*live, "heard") == 3; }));

    // A peer that leaves right after it sent is heard as well.
    ASSERT_EQ(Register().code, 0);
    ASSERT_EQ(Ping("again"), 0);
    ASSERT_TRUE(Hears("live", {"hello", "again"}));
    live->Send("leave 800000\n");
    EXPECT_EQ(live->Wait(), 0);
    EXPECT_TRUE(Hears("live", {"hello", "again", std::string(800'000, 'x')}));

    // And one that leaves before this process has mapped its ring hands it over as it goes.
    EXPECT_EQ(RunProgram({LAUNCHER_PEER, "leaving", "800000"}).exitCode, 0);
    EXPECT_TRUE(Hears("leaving", {std::string(800'000, 'x')}));
}

TEST_F(LauncherTest, AFolderThatOthersHaveFilledNeitherSilencesALiveHostNorCostsMoreThanItsShareOfConnections)
{
    ASSERT_EQ(Register().code, 0);
    // Folders, the sockets of processes that died, and sockets that listen and never take anything, as a process may
    // leave them by mistake: each more than a host tries at once.
    constexpr int kEach = 300;
    const std::optional folder = platform::SocketFolder::Open(SocketFolder());
    std::vector<platform::Descriptor> squatters;
    for (int index = 0; index < kEach; ++index) {
        fs::create_directory(SocketFolder() / ("folder-" + std::to_string(index)));
        const platform::Descriptor dead(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        ASSERT_EQ(folder->Bind(dead, "dead-" + std::to_string(index)), 0);
        // Bound under a hidden name until it listens, as a host's own socket is: a host that lists the folder in
        // between would take it for the socket of a dead process.
        const std::string squatter = "squatter-" + std::to_string(index);
        platform::Descriptor& socket = squatters.emplace_back(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        ASSERT_EQ(folder->Bind(socket, "." + squatter), 0);
        ASSERT_EQ(listen(socket.Get(), 1), 0);
        ASSERT_EQ(rename((SocketFolder() / ("." + squatter)).c_str(), (SocketFolder() / squatter).c_str()), 0);
    }
    // It meets them all when it lists the folder.
    const auto listener = StartPeer("listener");

    // Heard both ways, however the folder lists its entries.
    for (const char* text : {"x", "y"})
        ASSERT_EQ(Ping(text), 0);
    EXPECT_TRUE(Hears("self", {"x", "y"}));
    EXPECT_TRUE(Hears("listener", {"x", "y"}));
    EXPECT_LE(CountEntries("/proc/" + std::to_string(listener->Id()) + "/fd"), 64 + 30);
    // The listener clears away the sockets of the dead as it meets them, and leaves the rest alone.
    const auto differences = [&] {
        std::set<std::string> expected{NameOf(*listener)}, found;
        for (int index = 0; index < kEach; ++index)
            expected.insert({"folder-" + std::to_string(index), "squatter-" + std::to_string(index)});
        for (const fs::directory_entry& entry : fs::directory_iterator(SocketFolder()))
            found.insert(entry.path().filename());
        std::string said;
        for (const std::string& name : expected)
            said += found.erase(name) ? "" : " missing " + name;
        for (const std::string& name : found)
            said += name.starts_with(std::to_string(getpid()) + "-") ? "" : " left " + name;
        return said;
    };
    EXPECT_TRUE(WaitUntil([&] { return CountEntries(SocketFolder()) == 2 * kEach + 2 && differences().empty(); }))
        << differences() << "\nand the listener said:\n"
        << listener->Output();
}

// The processor time that a process has taken, in seconds.
double ProcessorTimeOf(pid_t process)
{
    std::istringstream status(ReadFile("/proc/" + std::to_string(process) + "/stat"));
    std::string field;
    // Past the name, which may hold blanks, the user and system times are the 12th and 13th fields.
    std::getline(status, field, ')');
    long user = 0, system = 0;
    for (int index = 1; index <= 13 && status >> field; ++index) {
        if (index == 12)
            user = std::stol(field);
        if (index == 13)
            system = std::stol(field);
    }
    return double(user + system) / double(sysconf(_SC_CLK_TCK));
}

TEST_F(LauncherTest, TwentyThousandSocketsOfReceiversThatTakeNothingCostALiveHostNothingAndTheSenderAlmostNothing)
{
    m_cutAtSpace = true;
    ASSERT_EQ(Register().code, 0);
    const auto sender = StartPeer("sender");
    Texts heard;
    // A mebibyte four times a second, each heard within a second of the one before and its pause. Answers the share
    // of a processor that the sender took meanwhile.
    const auto dispatch = [&](int events) {
        const double before = ProcessorTimeOf(sender->Id());
        const auto start = std::chrono::steady_clock::now();
        sender->Send("send " + std::to_string(events) + " 1048576 250\n");
        for (const size_t end = heard.size() + events; heard.size() < end;) {
            heard.push_back(std::to_string(heard.size()));
            if (!Hears("sender", heard, kPromptly + 250ms)) {
                ADD_FAILURE() << "event " << heard.back() << " came late";
                return 1.0;
            }
        }
        EXPECT_TRUE(sender->WaitForOutput("sent " + std::to_string(heard.size()) + "\n"));
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        return (ProcessorTimeOf(sender->Id()) - before) / took.count();
    };
    const double alone = dispatch(12);

    std::vector<std::unique_ptr<Process>> others;
    for (const char* kind : {"stopped", "full", "holding", "trickle", "vanished"})
        others.push_back(std::make_unique<Process>(Arguments{LAUNCHER_PEER, "junk", SocketFolder(), kind, "4000"}));
    for (int index = 0; index < 50; ++index)
        others.push_back(std::make_unique<Process>(Arguments{LAUNCHER_PEER, "quiet", SocketFolder(), NameOf(*sender)}));
    const auto stopped = StartPeer("stopped");
    for (const auto& other : others)
        ASSERT_TRUE(other->WaitForOutput("ready"));
    stopped->Signal(SIGSTOP);

    const double beside = dispatch(40);
    EXPECT_THAT(sender->Output(), testing::Not(testing::HasSubstr("refused")));
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
    // A sanitizer makes each copy of an event cost many times more, and a loaded run of its build varies as much, so
    // there the sockets may add 5% of a core, or as much as the events themselves cost where that is more.
    EXPECT_LT(beside, std::max(alone + 0.05, 2 * alone)) << alone << " alone and " << beside << " beside the sockets";
#else
    EXPECT_LT(beside, 0.05) << alone << " alone and " << beside << " beside the sockets";
#endif
    stopped->Signal(SIGCONT);
}

TEST_F(LauncherTest, AProcessThatConnectsAgainAndAgainHoldsOneConnectionAndCostsTheLiveHostsNothing)
{
    ASSERT_EQ(Register().code, 0);
    const auto listener = StartPeer("listener");
    ASSERT_EQ(Ping("before"), 0);
    ASSERT_TRUE(Hears("listener", {"before"}));
    std::vector<platform::Descriptor> idle;
    for (int index = 0; index < 2000; ++index)
        idle.push_back(ConnectTo(*listener));

    ASSERT_EQ(Ping("x"), 0);
    EXPECT_TRUE(Hears("listener", {"before", "x"}));
    EXPECT_LE(CountEntries("/proc/" + std::to_string(listener->Id()) + "/fd"), 100);
    const std::string output = listener->Output();
    EXPECT_EQ(std::ranges::count(output, '\n'), 1) << output; // The status line.
}

TEST_F(LauncherTest, SoundPeersThatSendLargeEventsAtTheSameMomentAreAllHeard)
{
    ASSERT_EQ(Register().code, 0);
    constexpr size_t kSize = 32 << 20;
    std::vector<std::unique_ptr<Process>> senders;
    for (int index = 0; index < 6; ++index) {
        senders.push_back(std::make_unique<Process>(
            Arguments{LAUNCHER_PEER, "sender-" + std::to_string(index), "send", std::to_string(kSize)}));
    }
    for (const auto& sender : senders)
        ASSERT_TRUE(sender->WaitForOutput("ready"));
    for (const auto& sender : senders)
        sender->Send("go\n");

    const std::string expected(kSize, 'x');
    for (int index = 0; index < 6; ++index)
        EXPECT_TRUE(Hears("sender-" + std::to_string(index), {expected})) << index;
    for (const auto& sender : senders) {
        EXPECT_TRUE(sender->WaitForOutput("sent 0"));
        EXPECT_THAT(sender->Output(), testing::Not(testing::HasSubstr("WARN")));
    }
}

TEST_F(LauncherTest, AHostKeepsItsPlaceWhileOtherProcessesFloodTheSocketWithConnections)
{
    // It connects while the flood keeps the queue full, and between its ticks its connection is quieter than the newest
    // of the flood.
    TickThroughAFlood(3s, [](const std::string& text) {
        EXPECT_EQ(Ping(text), 0);
        return nullptr;
    });
}

TEST_F(LauncherTest, AHostIsHeardWhileOtherProcessesKeepItsQueueFullWithConnections)
{
    // Each tick comes from a host of its own, which starts, has to connect while the flood keeps the queue full, and
    // leaves.
    TickThroughAFlood(5s, [](const std::string& text) {
        return std::make_unique<Process>(Arguments{LAUNCHER_PEER, "ticker", "ping", text});
    });
}

TEST_F(LauncherTest, AFloodOfSmallEventsWaitsInTheSenderWhileTheHostIsBusyAndThenArrivesWhole)
{
    m_holding = true;
    ASSERT_EQ(Register().code, 0);
    const long before = HeapInUse();
    // Several times what the backlog takes, and few enough that a build with the thread sanitizer sends them in time.
    constexpr int kEvents = 300'000;
    auto flooder = std::make_unique<Process>(Arguments{LAUNCHER_PEER, "flooder", "flood", std::to_string(kEvents)});
    ASSERT_TRUE(flooder->WaitForOutput("sent"));

    // A busy host gives nothing back. The wait only gives the fault room to show; it is no measure of speed.
    EXPECT_FALSE(WaitUntil([&] { return Held() == kEvents; }, std::chrono::seconds(2)));
    // The backlog's 32 MiB of records, and the list that holds them.
    EXPECT_LT(HeapInUse() - before, 48 << 20);

    GiveBack();
    Texts expected;
    for (int index = 0; index < kEvents; ++index)
        expected.push_back(std::to_string(index));
    EXPECT_TRUE(Hears("flooder", expected));
}

TEST_F(LauncherTest, ABusyHostGetsEachOfItsOwnEventsThatTheDispatchTookAndIsToldOfThosePastTheBound)
{
    m_holding = m_cutAtSpace = true;
    ASSERT_EQ(Register().code, 0);
    const long before = HeapInUse();
    Texts taken;
    int refused = 0;
    for (int number = 0; number < 400; ++number) {
        if (Ping(Large(number)) == 0)
            taken.push_back(std::to_string(number));
        else
            ++refused;
    }
    EXPECT_GT(refused, 0);
    // The backlog's events, which hold 32 MiB, beside the ring of 256 MiB that keeps the rest for the loop.
    EXPECT_LT(HeapInUse() - before, 48 << 20);
    EXPECT_LT(RingOf(getpid()), 260 << 20);

    GiveBack();
    ASSERT_EQ(Ping("after"), 0);
    taken.push_back("after");
    EXPECT_TRUE(Hears("self", taken));
}

TEST_F(LauncherTest, StoppedReceiversCostTheSenderOnlyItsRingAndAreToldExactlyHowManyEventsTheyMissed)
{
    m_cutAtSpace = true;
    ASSERT_EQ(Register().code, 0);
    const auto sender = StartPeer("sender");
    std::vector<std::unique_ptr<Process>> stopped;
    for (int index = 0; index < 3; ++index)
        stopped.push_back(StartPeer("stopped"));
    // Each has mapped the sender's ring once it has heard from it.
    sender->Send("send 1 0\n");
    for (const auto& peer : stopped) {
        EXPECT_TRUE(WaitUntil([&] { return Ask(*peer, "heard") == 1; }));
        peer->Signal(SIGSTOP);
    }
    const long before = HeapOf(*sender);

    // More than the ring holds: each dispatch answers 0, and the stopped lose the oldest.
    constexpr int kEvents = 400;
    sender->Send("send " + std::to_string(kEvents) + " 1048576\n");
    ASSERT_TRUE(sender->WaitForOutput("sent " + std::to_string(kEvents + 1) + "\n"));
    EXPECT_THAT(sender->Output(), testing::Not(testing::HasSubstr("refused")));
    EXPECT_LT(RingOf(sender->Id()), 260 << 20);
    EXPECT_LT(HeapOf(*sender) - before, 16 << 20);
    Texts all;
    for (int number = 0; number <= kEvents; ++number)
        all.push_back(std::to_string(number));
    EXPECT_TRUE(Hears("sender", all));

    for (const auto& peer : stopped) {
        peer->Signal(SIGCONT);
        // Whatever it heard and what it is told that it missed make up all that was sent, in one line.
        long heard = 0, missed = 0;
        EXPECT_TRUE(WaitUntil([&] {
            heard = Ask(*peer, "heard");
            const std::string output = peer->Output();
            std::smatch found;
            missed = std::regex_search(output, found, std::regex("missed (\\d+) ")) ? std::stol(found[1]) : 0;
            return heard + missed == kEvents + 1 && missed > 0;
        })) << heard
            << " heard and " << missed << " missed:\n"
            << peer->Output();
        const std::string output = peer->Output();
        EXPECT_EQ(std::regex_search(output.substr(output.find("missed ") + 1), std::regex("missed ")), false) << output;
        EXPECT_THAT(output, testing::ContainsRegex("missed [0-9]+ Missed [0-9]+ events of the process " +
                                                   std::to_string(sender->Id()) + "-"));
    }
}

TEST_F(LauncherTest, AnIdleSenderThatHasSentAGigabyteHoldsOnlyWhatItKeepsBehindTheEnd)
{
    m_cutAtSpace = true;
    ASSERT_EQ(Register().code, 0);
    const auto reader = StartPeer("reader");
    ASSERT_EQ(Ping("hello"), 0);
    ASSERT_TRUE(Hears("reader", {"hello"}));

    constexpr int kEvents = 1024;
    Texts sent{"hello"};
    for (int number = 0; number < kEvents; ++number) {
        // Paced by this process's own loop, which the ring keeps at most a ring ahead.
        ASSERT_TRUE(WaitUntil([&] { return Send("load", Large(number)) == 0; }));
        sent.push_back(std::to_string(number));
    }
    ASSERT_TRUE(Hears("self", sent));
    ASSERT_TRUE(WaitUntil([&] { return Ask(*reader, "heard") == kEvents; }));
    // The 4 MiB kept behind the end, the event that crosses it, and the header.
    EXPECT_TRUE(WaitUntil([&] { return RingOf(getpid()) < (6 << 20); })) << RingOf(getpid());
}

TEST_F(LauncherTest, AHostWhoseQueueOfConnectionsWasFullHearsWhatWaitedForItAndTheNextEventSoonAfter)
{
    ASSERT_EQ(Register().code, 0);
    const auto listener = StartPeer("listener");
    listener->Signal(SIGSTOP);
    FillQueueOf(*listener);
    ASSERT_EQ(Ping("during"), 0);
    // The copy for this process is sent in the same round as the try to connect to the listener.
    ASSERT_TRUE(Hears("self", {"during"}));

    listener->Signal(SIGCONT);
    ASSERT_EQ(Ping("after"), 0);
    EXPECT_TRUE(Hears("listener", {"during", "after"}, 5s));
}

TEST_F(LauncherTest, FilesInTheFolderThatAreNoSocketsAreLeftAlone)
{
    ASSERT_EQ(Register().code, 0);
    const fs::path file = SocketFolder() / "12345-notes";
    WriteFile(file, "kept");
    ASSERT_EQ(Ping("x"), 0);
    EXPECT_TRUE(Hears("self", {"x"}));
    EXPECT_EQ(ReadFile(file), "kept");
}

TEST_F(LauncherTest, AHostThatJoinsRightAfterAnEventHearsTheNextWhetherTheFolderHadLongBeenTheSameOrNot)
{
    ASSERT_EQ(Register().code, 0);
    const auto age = [this] { return std::chrono::file_clock::now() - fs::last_write_time(SocketFolder()); };
    ASSERT_TRUE(WaitUntil([&] { return age() > std::chrono::milliseconds(200); }));
    for (const char* name : {"settled", "unsettled"}) {
        ASSERT_EQ(Ping("before"), 0);
        const auto peer = StartPeer(name);
        ASSERT_EQ(Ping(name), 0);
        EXPECT_TRUE(Hears(name, {name}));
    }
}

TEST_F(LauncherTest, LeavesNothingBehindAndClearsAwayWhatTheDeadLeft)
{
    StartPeer("killed").reset();
    RunPending();
    const int descriptors = CountEntries("/proc/self/fd");

    ASSERT_EQ(Register().code, 0);
    Ping("x");
    EXPECT_TRUE(Hears("self", {"x"}));
    Terminate2();

    EXPECT_EQ(CountEntries(SocketFolder()), 0);
    EXPECT_EQ(CountEntries("/proc/self/fd"), descriptors);
}

TEST_F(LauncherTest, KeepsItsFolderToTheUserAndFollowsNoLink)
{
    fs::create_directories(SocketFolder().parent_path());
    fs::create_directory_symlink(m_root.Path(), SocketFolder());
    Status_ status = Register();
    EXPECT_NE(status.code, 0);
    EXPECT_THAT(status.message, testing::HasSubstr(SocketFolder()));
    FreeStatusData(&status);

    fs::remove(SocketFolder());
    fs::create_directory(SocketFolder());
    fs::permissions(SocketFolder(), fs::perms::all);
    EXPECT_EQ(Register().code, 0);
    EXPECT_EQ(fs::status(SocketFolder()).permissions(), fs::perms::owner_all);
}

TEST_F(LauncherTest, ReportsWhatItCannotDo)
{
#ifndef __SANITIZE_THREAD__ // There a text of this size takes a minute to copy.
    EXPECT_NE(Ping(std::string(65 << 20, 'x')), 0);
#endif

    for (Status_ status :
         {YDMConnect("a", 1), YDMDisconnect("a", "b"), YDMFetchAccounts("a", "b", "c"),
          YDMFetchAccessToken("a", "b", "c", "d", "e", "f", "g"), YDMSetProxyCredentials("a", "b", "c")}) {
        EXPECT_NE(status.code, 0);
        FreeStatusData(&status);
    }
    UpdateExtensionsData_ update{};
    CheckForUpdates("a", "http://localhost/", "tag", &update);
    EXPECT_EQ(update.eTag, nullptr);
    FreeUpdateExtensionsData(&update);
}

} // namespace
