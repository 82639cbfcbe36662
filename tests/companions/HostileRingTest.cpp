#include "RingPeer.h"
#include "launcher/Launcher.h"
#include "support/Process.h"
#include "support/TestRoot.h"
#include "support/Wait.h"

#include <gmock/gmock.h>
#include <map>
#include <mutex>

namespace {

using namespace test;
using namespace std::chrono_literals;
using Texts = std::vector<std::string>;
using Numbers = std::vector<uint64_t>;

// How soon a sound peer must answer while a hostile one does its worst. A sanitizer makes every copy of an event cost
// several times more, and a loaded run of its build needs the margin.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
constexpr std::chrono::milliseconds kPromptly{3000};
#else
constexpr std::chrono::milliseconds kPromptly{1000};
#endif

// An event of a hostile peer, or what the bus said of events that it could not give.
struct Arrival {
    // The number of an event whose data is whole, the count lost of a warning.
    std::optional<uint64_t> number;
    std::string text;
    bool isWarning = false;
};

// A host beside a sound peer, which answers each of its pings, and processes that hand over rings that lie.
class HostileRingTest : public testing::Test {
protected:
    ~HostileRingTest() override { Terminate2(); }

    void Register()
    {
        Status_ status{};
        RegisterForEvents("test", OnEvent, this, &status);
        ASSERT_EQ(status.code, 0);
    }

    fs::path SocketFolder() const { return m_root.Home() / "Library/Caches/Orvel/QEXServiceManager4/events"; }

    static std::unique_ptr<Process> StartSoundPeer()
    {
        auto peer = std::make_unique<Process>(Arguments{LAUNCHER_PEER, "sound"});
        EXPECT_TRUE(peer->WaitForOutput("status 0"));
        return peer;
    }

    std::unique_ptr<Process> StartHostile(const std::string& kind, int sockets = 1, size_t size = 0) const
    {
        auto peer = std::make_unique<Process>(
            Arguments{RING_PEER, SocketFolder(), kind, std::to_string(sockets), std::to_string(size)});
        EXPECT_TRUE(peer->WaitForOutput("listening"));
        return peer;
    }

    // Pings the sound peer, and answers whether its pong came back within the limit: a second, however the others
    // behave, once each has the other's ring. Every pong so far has to have come in the order of the pings.
    bool PingSoundPeer(std::chrono::milliseconds limit = kPromptly)
    {
        m_pings.push_back(std::to_string(m_pings.size()));
        const EventData_ event{.type = "ping", .appId = "self", .data = m_pings.back().c_str()};
        Status_ status{};
        DispatchEvent("test", &event, &status);
        EXPECT_EQ(status.code, 0);
        if (!WaitUntil([&] { return From("sound").size() >= m_pings.size(); }, limit))
            return false;
        EXPECT_EQ(From("sound"), m_pings);
        return true;
    }

    // The texts of the events from one sender.
    Texts From(const std::string& sender)
    {
        const std::lock_guard lock(m_mutex);
        return m_texts[sender];
    }

    // What came from the peer, or was said of it, in the order that it came.
    std::vector<Arrival> About(const Process& peer)
    {
        const std::string name = "the process " + std::to_string(peer.Id()) + "-";
        std::vector<Arrival> about;
        const std::lock_guard lock(m_mutex);
        std::ranges::copy_if(m_arrivals, std::back_inserter(about), [&](const Arrival& arrival) {
            return !arrival.isWarning || arrival.text.find(name) != std::string::npos;
        });
        return about;
    }

    // The warnings of the bus about other processes than these.
    Texts WarningsAboutOthersThan(const std::vector<const Process*>& peers)
    {
        Texts warnings;
        const std::lock_guard lock(m_mutex);
        for (const Arrival& arrival : m_arrivals) {
            if (arrival.isWarning && std::ranges::none_of(peers, [&](const Process* peer) {
                    return arrival.text.find("the process " + std::to_string(peer->Id()) + "-") != std::string::npos;
                }))
                warnings.push_back(arrival.text);
        }
        return warnings;
    }

    TestRoot m_root;
    Texts m_pings;

private:
    // The events of the hostile peers, which are kept short, beside what the bus said, in the order that they came;
    // every other event by its sender.
    static void OnEvent(void* context, EventData_* event)
    {
        auto* self = static_cast<HostileRingTest*>(context);
        const std::string_view data = event->data;
        const bool isHostile = !event->failed && event->appId == std::string_view("hostile");
        const std::optional<uint64_t> number = isHostile ? ring_peer::NumberOf(data) : std::nullopt;
        const std::lock_guard lock(self->m_mutex);
        if (event->failed)
            self->m_arrivals.push_back({uint64_t(event->statusCode), event->statusMessage, true});
        else if (isHostile)
            self->m_arrivals.push_back({number, std::string(data.substr(0, 40))});
        else
            self->m_texts[event->appId].emplace_back(data);
        FreeEventData(event);
    }

    std::mutex m_mutex;
    std::vector<Arrival> m_arrivals;
    std::map<std::string, Texts> m_texts;
};

size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

struct Hostility {
    const char* kind;
    // Until what it has done its worst: the bus has warned of it, it has been tried three times, or it has written
    // round its ring ten times.
    enum Until { kWarned, kTriedThrice, kReadAWhile } until;
    // Its events that are heard, by number; none for one that overwrites them, which is heard in order, with each gap
    // told.
    std::optional<Numbers> heard;
    // What the one warning about it says, other than how many it overwrote; none when the bus has nothing to say.
    const char* warning;
    // After how many of its events the peer is told to turn, as some kinds do once they have been read.
    std::optional<size_t> turnsAfter = std::nullopt;
    // The size of its events, for a kind that takes one.
    size_t size = 0;
};

// Nearly the largest. The thread sanitizer takes half a second to copy one such, which any reader has to do once, so
// there they are smaller, though still large enough that a reader which copies each many times is slowed by seconds.
#ifdef __SANITIZE_THREAD__
constexpr size_t kLargeEvent = 8 << 20;
#else
constexpr size_t kLargeEvent = 63 << 20;
#endif

const Hostility kHostilities[] = {
    {"unsealed", Hostility::kWarned, Numbers{}, "could change its size", 1},
    {"small", Hostility::kWarned, Numbers{}, "is not of the size that logs have"},
    {"foreign", Hostility::kWarned, Numbers{}, "is of another kind"},
    {"past_end", Hostility::kWarned, Numbers{1}, "runs past its end or past the largest event"},
    {"too_large", Hostility::kWarned, Numbers{1}, "runs past its end or past the largest event"},
    {"near_the_limit", Hostility::kWarned, Numbers{}, "runs past its end or past the largest event"},
    {"backwards", Hostility::kWarned, Numbers{1, 2}, "numbers the events out of order", 2},
    {"skips", Hostility::kWarned, Numbers{1, 2}, "numbers the events out of order"},
    {"few_fields", Hostility::kWarned, Numbers{1}, "is no event"},
    {"many_fields", Hostility::kWarned, Numbers{1}, "is no event"},
    {"head_back", Hostility::kWarned, Numbers{1}, "ends before where it was read to", 1},
    {"overfull", Hostility::kWarned, Numbers{}, "holds more than it can"},
    {"no_descriptor", Hostility::kTriedThrice, Numbers{}, nullptr},
    {"several_descriptors", Hostility::kTriedThrice, Numbers{}, nullptr},
    {"overwrite", Hostility::kReadAWhile, std::nullopt, "is overwritten faster than it can be read"},
    {"overwrite_large",
     Hostility::kReadAWhile,
     std::nullopt,
     "is overwritten faster than it can be read",
     {},
     kLargeEvent},
    {"early", Hostility::kReadAWhile, Numbers{}, "is overwritten faster than it can be read"},
};

void PrintTo(const Hostility& hostility, std::ostream* stream)
{
    *stream << hostility.kind;
}

class HostileRing : public HostileRingTest, public testing::WithParamInterface<Hostility> {
protected:
    static std::string Kind()
    {
        std::string kind = GetParam().kind;
        std::ranges::replace(kind, '_', '-');
        return kind;
    }
};

TEST_P(HostileRing, CostsNoOtherSenderAnythingAndIsHeardOnlyForWhatItWroteWhole)
{
    const Hostility& hostility = GetParam();
    Register();
    const auto sound = StartSoundPeer();
    // Each has mapped the other's ring once the first pong is back.
    ASSERT_TRUE(PingSoundPeer(kPatience));
    const int descriptors = CountEntries("/proc/self/fd");

    const auto hostile = StartHostile(Kind(), 1, hostility.size);
    bool hasTurned = false;
    const auto hasDoneItsWorst = [&] {
        const std::vector<Arrival> about = About(*hostile);
        const auto events = size_t(std::ranges::count_if(about, [](const Arrival& each) { return !each.isWarning; }));
        if (hostility.turnsAfter && events >= *hostility.turnsAfter && !std::exchange(hasTurned, true))
            hostile->Send("turn\n");
        const std::string output = hostile->Output(), handed = "handed " + std::to_string(getpid()) + "\n";
        switch (hostility.until) {
        case Hostility::kWarned:
            // Or once it is clear that no warning comes in time.
            return events > hostility.heard->size() || std::ranges::any_of(about, [](const Arrival& each) {
                       return each.isWarning && !each.text.starts_with("Missed ");
                   });
        case Hostility::kTriedThrice:
            return Count(output, handed) >= 3;
        case Hostility::kReadAWhile:
            return Count(output, "lapped\n") >= 10;
        }
        return false;
    };
    for (const auto start = std::chrono::steady_clock::now(); !hasDoneItsWorst();) {
        ASSERT_TRUE(PingSoundPeer()) << "the sound peer said:\n" << sound->Output();
        ASSERT_LT(std::chrono::steady_clock::now() - start, 30s) << "the hostile peer said:\n" << hostile->Output();
    }
    // And it goes on doing its worst a little longer.
    for (int round = 0; round < 10; ++round)
        ASSERT_TRUE(PingSoundPeer()) << "the sound peer said:\n" << sound->Output();
    EXPECT_FALSE(sound->HasEnded()) << sound->Output();
    EXPECT_LE(CountEntries("/proc/self/fd"), descriptors + 2);
    EXPECT_THAT(WarningsAboutOthersThan({hostile.get()}), testing::IsEmpty());

    // What is heard of it is whole. The events of one that overwrites them come in order, and the warnings between
    // them count exactly those it overwrote.
    Numbers heard;
    Texts warnings;
    uint64_t missed = 0;
    for (const Arrival& arrival : About(*hostile)) {
        if (arrival.isWarning && arrival.text.starts_with("Missed ")) {
            EXPECT_FALSE(hostility.heard) << arrival.text;
            EXPECT_FALSE(heard.empty()) << "a gap before the first event: " << arrival.text;
            missed += *arrival.number;
        } else if (arrival.isWarning) {
            warnings.push_back(arrival.text);
        } else {
            ASSERT_TRUE(arrival.number) << "heard what it did not write whole: " << arrival.text;
            if (!heard.empty()) {
                EXPECT_EQ(*arrival.number, heard.back() + 1 + missed) << "after " << missed << " missed";
            }
            heard.push_back(*arrival.number);
            missed = 0;
        }
    }
    if (hostility.heard) {
        EXPECT_EQ(heard, *hostility.heard);
    }
    // One that writes on and on may be left alone once it does so faster than it can be read.
    if (!hostility.warning) {
        EXPECT_THAT(warnings, testing::IsEmpty());
    } else if (hostility.until == Hostility::kReadAWhile) {
        EXPECT_LE(warnings.size(), 1u);
        EXPECT_THAT(warnings, testing::Each(testing::HasSubstr(hostility.warning)));
    } else {
        EXPECT_THAT(warnings, testing::ElementsAre(testing::HasSubstr(hostility.warning)));
    }
}

INSTANTIATE_TEST_SUITE_P(, HostileRing, testing::ValuesIn(kHostilities),
                         [](const auto& row) { return std::string(row.param.kind); });

TEST_F(HostileRingTest, HundredsOfSendersThatStopTrickleStreamOrWriteNonsenseDelayNoOtherByMoreThanASecond)
{
    Register();
    constexpr int kProcesses = 300;
    // Beside those that the test holds itself, one to each process that it starts.
    const int descriptors = CountEntries("/proc/self/fd") + kProcesses + 1;
    // Each with three sockets, which would be more rings than a host reads at once if each cost one. Only a few stream,
    // as many as the machine's cores can take beside the others; with the thread sanitizer, whose record of each byte
    // that a reader copies takes four times the ring, only one.
#ifdef __SANITIZE_THREAD__
    constexpr int kStreams = 1;
#else
    constexpr int kStreams = 10;
#endif
    const char* const kinds[] = {"stops", "trickle", "nonsense"};
    std::vector<std::unique_ptr<Process>> hostile;
    for (int index = 0; index < kProcesses; ++index) {
        hostile.push_back(std::make_unique<Process>(Arguments{
            RING_PEER, SocketFolder(), index % (kProcesses / kStreams) == 0 ? "stream" : kinds[index % 3], "3"}));
    }
    for (const auto& peer : hostile)
        ASSERT_TRUE(peer->WaitForOutput("listening"));

    // It joins once the others are under way.
    const auto sound = StartSoundPeer();
    ASSERT_TRUE(PingSoundPeer(kPatience)) << sound->Output();
    for (int round = 0; round < 20; ++round) {
        ASSERT_TRUE(PingSoundPeer()) << "ping " << round;
        // A ring's socket for each process, and one for each of the most that are handed over at once.
        EXPECT_LE(CountEntries("/proc/self/fd") - descriptors, kProcesses + 64);
    }
}

} // namespace
