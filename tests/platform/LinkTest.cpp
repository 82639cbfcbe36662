/*
 * Tests the link against a second process, LINK_PEER. The fixture registers this end as "test" and
 * starts the peer, which connects to that name and calls kReady; while serving that call, the test
 * connects back to "peer". From then on calls go both ways. Several tests end with a plain call,
 * to show that the link outlives a refusal.
 */
#include "LinkPeer.h"
#include "support/HeapInUse.h"
#include "support/Process.h"
#include "support/TestRoot.h"
#include "support/Wait.h"

#include <csignal>
#include <gtest/gtest.h>

namespace platform {
namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;

class LinkTest : public testing::Test {
protected:
    // The peer can be admitted only after Listen has started it, since its process id is not known
    // before.
    void Start(std::optional<std::chrono::milliseconds> answerLimit = {})
    {
        Listen(answerLimit);
        m_link->Admit(m_peer->Id());
        ASSERT_TRUE(test::WaitUntil([&] { return m_isConnected; })) << m_peer->Output();
    }

    // Registers the name before the peer starts, as the peer connects to it at once. Nobody is
    // admitted yet, so a test can serve more methods or admit another process first. An option
    // becomes the peer's third argument, which makes it send damage instead of serving a link.
    void Listen(std::optional<std::chrono::milliseconds> answerLimit = {}, test::Arguments options = {})
    {
        m_link = Link::Create(answerLimit);
        m_link->Serve(peer::kReady, [this] { m_isConnected = m_link->Connect("peer"); });
        peer::ServeCountDown(*m_link);
        ASSERT_TRUE(m_link->Register("test"));
        test::Arguments arguments{LINK_PEER, "test", "peer"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        m_peer = std::make_unique<test::Process>(arguments);
    }

    test::fs::path SocketFolder() const { return m_folder / ("harbex-" + std::to_string(geteuid())); }

    // Members go in reverse order: the link is released first, then the process, the variable and
    // at last the folder that they use.
    test::TempFolder m_folder;
    test::ScopedVariable m_runtimeFolder{"XDG_RUNTIME_DIR", m_folder.Path()};
    std::unique_ptr<test::Process> m_peer;
    std::shared_ptr<Link> m_link;
    bool m_isConnected = false;
};

TEST_F(LinkTest, CarriesEveryKindOfValueUnchanged)
{
    Start();
    // The s suffix keeps the length of a literal, without which the text with the NUL would end
    // there.
    const LinkValues values{true,
                            INT64_MIN,
                            -0.5,
                            LinkPair{1, 2},
                            ""s,
                            "zero \0 and \xff"s,
                            std::vector{"a"s, ""s},
                            std::vector<std::string>{},
                            std::string(3'000'000, 'x')};
    EXPECT_TRUE(m_link->CallWithValues(peer::kEcho, values) == values);
}

TEST_F(LinkTest, ServesCallsInBothDirectionsWhileBothEndsWait)
{
    Start();
    // The peer asks this end for 19, which asks the peer for 18, and so on to 0, so each end must
    // serve calls while its own are open.
    EXPECT_EQ(m_link->Call(peer::kCountDown, 20), 20);
    EXPECT_THROW(m_link->Call(peer::kCountDown, 1'000'000), LinkError);
}

TEST_F(LinkTest, RefusesMalformedCallsAndCarriesOn)
{
    Start();
    EXPECT_THROW(m_link->CallWithValues("unknown", {}), LinkError);
    // In turn: no argument, a text, a number below the range of uint16_t, one just above its
    // 65535, and an argument too many.
    for (const LinkValues& arguments : std::vector<LinkValues>{{}, {"1"s}, {-1L}, {65536L}, {1L, 2L}})
        EXPECT_THROW(m_link->CallWithValues(peer::kDouble.name, arguments), LinkError);
    EXPECT_EQ(m_link->Call(peer::kDouble, 21), 42);
}

TEST_F(LinkTest, RefusesAtOnceWhatIsMoreThanItCarriesAndCarriesOn)
{
    constexpr size_t kMore = size_t(128) << 20;
    Start();
    EXPECT_THROW(m_link->CallWithValues(peer::kEcho, {std::string(kMore, 'x')}), LinkTooLarge);
    // Two texts of 64 MiB each: it is their sum that reaches 128 MiB.
    EXPECT_THROW(m_link->CallWithValues(peer::kEcho, {std::vector<std::string>(2, std::string(kMore / 2, 'x'))}),
                 LinkTooLarge);
    // Here the call is small and its answer too large, so the refusal arises at the peer.
    EXPECT_THROW(m_link->Call(peer::kText, kMore), LinkTooLarge);
    EXPECT_EQ(m_link->Call(peer::kText, 70'000'000).size(), 70'000'000);
    EXPECT_EQ(m_link->Call(peer::kDouble, 21), 42);
}

// A buffer that keeps the size of the largest message would hold that much for as long as the link lives. What was
// freed goes back to the system too: the allocator would keep much of it, in pieces between others still in use.
TEST_F(LinkTest, GivesBackWhatALargeCallOrAnswerTook)
{
    constexpr int64_t kSize = 64'000'000;
    Start();
    m_link->Serve(peer::kTake, [](const std::string& text) { return int64_t(text.size()); });
    const std::pair<const char*, std::function<int64_t()>> cases[] = {
        {"an answer that arrives", [&] { return int64_t(m_link->Call(peer::kText, kSize).size()); }},
        {"a call that arrives", [&] { return m_link->Call(peer::kGive, kSize); }},
        {"a call that leaves and its answer",
         [&] {
             return int64_t(
                 std::get<std::string>(m_link->CallWithValues(peer::kEcho, {std::string(kSize, 'x')})[0]).size());
         }},
    };
    // Runs calls in both directions before measuring, so that what their first use sets up is not
    // counted.
    ASSERT_EQ(m_link->Call(peer::kGive, 1000), 1000);
    for (const auto& [name, call] : cases) {
        const auto before = int64_t(test::HeapInUse());
        const std::optional<long> heldBefore = test::HeapHeldFromTheSystem();
        EXPECT_EQ(call(), kSize) << name;
        // A sixteenth is 4,000,000 bytes, so a single kept copy of the text fails this.
        EXPECT_LT(int64_t(test::HeapInUse()) - before, kSize / 16) << name;
        if (heldBefore) {
            EXPECT_LT(*test::HeapHeldFromTheSystem() - *heldBefore, kSize / 16) << name;
        }
    }
    EXPECT_EQ(m_link->Call(peer::kDouble, 21), 42);
}

TEST_F(LinkTest, RefusesWhatIsTooMuchOrDamagedFromAPeerThatSendsItAnywayAndCarriesOn)
{
    for (const char* damage :
         {"too-large", "too-large-parts", "short-parts", "parts-that-disagree", "no-parts", "not-a-list"}) {
        Listen({}, {damage});
        // In these runs the peer is the caller, so the echo is served here, and before the peer is
        // let in.
        m_link->ServeValues(peer::kEcho, [](LinkValues values) { return values; });
        m_link->Admit(m_peer->Id());
        EXPECT_TRUE(test::WaitUntil([&] { return m_peer->HasEnded(); })) << damage;
        EXPECT_EQ(m_peer->Wait(), 0) << damage;
    }
}

TEST_F(LinkTest, TurnsAwayEveryProcessButTheAdmittedOne)
{
    // A living process that is not the peer takes the only admission.
    const test::Process admitted({"cat"});
    Listen();
    m_link->Admit(admitted.Id());
    EXPECT_EQ(m_peer->Wait(), 1);

    // The same rule holds for connecting out: this name belongs to the test's own process, not to
    // the admitted one.
    const auto impostor = Link::Create();
    ASSERT_TRUE(impostor->Register("impostor"));
    EXPECT_FALSE(m_link->Connect("impostor"));
}

TEST_F(LinkTest, ACallFailsWhenThePeerEndsWithoutAnswering)
{
    Start();
    EXPECT_THROW(m_link->Call(peer::kExit), LinkLost);
    EXPECT_THROW(m_link->Call(peer::kDouble, 1), LinkLost);
}

TEST_F(LinkTest, AStoppedPeerHoldsUpNeitherACallNorClosing)
{
    Start(100ms);
    // A stopped process keeps its socket open, so no hang-up ends the call, and the limit of 100
    // ms has to.
    m_peer->Signal(SIGSTOP);
    // More than the socket holds, so the write never ends.
    EXPECT_THROW(m_link->CallWithValues(peer::kEcho, {std::string(3'000'000, 'x')}), LinkLost);
    m_link->Invalidate();
}

TEST_F(LinkTest, KeepsItsNamesPrivateAndLeavesTheHostsSignalsAlone)
{
    std::signal(SIGPIPE, SIG_DFL);
    Start();
    m_link->Call(peer::kDouble, 1);
    EXPECT_EQ(test::fs::status(SocketFolder()).permissions(), test::fs::perms::owner_all);
    EXPECT_EQ(test::CountEntries(SocketFolder()), 0);
    // std::signal answers the handler it replaces, which shows whether the link has changed it.
    EXPECT_EQ(std::signal(SIGPIPE, SIG_DFL), SIG_DFL);

    // A folder that has been opened to everyone is made private again by the next registration.
    test::fs::permissions(SocketFolder(), test::fs::perms::all);
    EXPECT_TRUE(Link::Create()->Register("again"));
    EXPECT_EQ(test::fs::status(SocketFolder()).permissions(), test::fs::perms::owner_all);

    const test::TempFolder planted;
    test::fs::remove(SocketFolder());
    // With a link to another folder in its place, registering must still succeed, but leave
    // nothing in the folder it points to.
    test::fs::create_directory_symlink(planted.Path(), SocketFolder());
    const auto link = Link::Create();
    EXPECT_TRUE(link->Register("elsewhere-" + std::to_string(getpid())));
    EXPECT_EQ(test::CountEntries(planted.Path()), 0);
}

} // namespace
} // namespace platform
