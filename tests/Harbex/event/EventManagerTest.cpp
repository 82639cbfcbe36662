/*
 * Checks how events travel from DispatchEvent to listeners, within this process and between
 * processes. Dispatching only queues; listeners run when the main loop does, which the tests drive
 * through RunPending and WaitUntil. Listeners are functions registered by address through one
 * common callback, either on the event manager or through the public Harbex call that hosts use.
 * For events of global scope, a separate peer process sends, answers, floods or stands still while
 * this one is watched for lost events, memory and delays.
 */
#include "event/IEventManager.h"

#include "event/IEventFactory.h"
#include "platform/SocketFolder.h"
#include "support/HeapInUse.h"
#include "support/Process.h"
#include "support/TestHost.h"
#include "support/Wait.h"

#include <csignal>
#include <gmock/gmock.h>
#include <regex>
#include <thread>

namespace vora::event {
namespace {

using testing::ElementsAre;
using Listener = std::function<void(const Event&)>;

// The address of the Listener serves as the callback's user data and, together with Call,
// identifies the registration. The object must therefore stay in place until it is removed or no
// more events are delivered.
void Call(const Event* event, void* listener)
{
    (*static_cast<Listener*>(listener))(*event);
}

// As a host whose main thread is busy elsewhere: nothing runs the main loop meanwhile.
bool WaitWithoutTheMainLoop(const std::function<bool()>& condition, std::chrono::milliseconds limit = test::kPatience)
{
    // The steady clock is not moved by changes of the system time, so the limit holds.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

class EventManagerTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(m_host.SetUp(), 0);
        m_events = m_host.Get<IEventManager>();
    }

    Listener Recorder(const std::string& name)
    {
        // The trailing space separates the names, so "first second " gives the order as well as
        // the number of calls.
        return [this, name](const Event&) { m_heard += name + " "; };
    }

    // Answers who heard it.
    std::string Deliver(const char* type)
    {
        const Event event{type, APPLICATION};
        m_events->DispatchEvent(&event);
        // Nothing may be heard yet: delivery inside DispatchEvent would call listeners in the
        // middle of the sender's work.
        EXPECT_EQ(m_heard, "");
        test::RunPending();
        // Returning the text also empties it, so each delivery is compared on its own.
        return std::exchange(m_heard, {});
    }

    test::TestHost m_host;
    IEventManager* m_events = nullptr;
    std::string m_heard;
};

TEST_F(EventManagerTest, ListenersForAllEventsComeFirstAndDuplicatesGoTogether)
{
    Listener first = Recorder("first"), second = Recorder("second"), all = Recorder("all");
    for (Listener* listener : {&first, &second, &first})
        m_events->AddEventListener("a", Call, listener);
    m_events->AddEventListenerForAllEvents(Call, &all);
    // The listener for all events was added last and is still called first. The others keep the
    // order in which they were added, with the duplicate called twice.
    EXPECT_EQ(Deliver("a"), "all first second first ");
    EXPECT_EQ(Deliver("b"), "all ");

    // One removal takes out both registrations of first. The next one names the type "b", under
    // which second was never added, so second stays registered for "a".
    m_events->RemoveEventListener("a", Call, &first);
    m_events->RemoveEventListener("b", Call, &second);
    m_events->RemoveEventListenerForAllEvents(Call, &all);
    EXPECT_EQ(Deliver("a"), "second ");
}

TEST_F(EventManagerTest, OfTheListenersRemovedDuringADeliveryOnlyTheHostsStillHearIt)
{
    Listener host = Recorder("host"), library = Recorder("library"), late = Recorder("late");
    // It runs first and, during the delivery, removes itself and the two after it, then adds a new
    // listener.
    Listener change = [&](const Event&) {
        for (Listener* listener : {&change, &host, &library})
            m_events->RemoveEventListener("a", Call, listener);
        m_events->AddEventListener("a", Call, &late);
    };
    m_events->AddEventListener("a", Call, &change);
    m_events->AddEventListener("a", Call, &library);
    HarbexAddEventListener("a", Call, &host);

    // The removed library listener is skipped at once, while the one added through the host's call
    // still hears this event. The late one has to wait for the next event.
    EXPECT_EQ(Deliver("a"), "host ");
    EXPECT_EQ(Deliver("a"), "late ");
}

TEST_F(EventManagerTest, NoEventOvertakesAnotherWhileAListenerRunsANestedLoop)
{
    std::string heard[3];
    Listener listeners[3];
    for (const int index : {0, 1, 2}) {
        listeners[index] = [&, index](const Event& event) {
            heard[index] += event.data;
            // Each listener runs the main loop from within its call, while two more listeners or
            // further events are still due. A plain queue would start event 2 here before the
            // later listeners had heard event 1.
            test::RunPending();
        };
        m_events->AddEventListener("a", Call, &listeners[index]);
    }
    for (const char* data : {"1", "2", "3"}) {
        const Event event{.type = "a", .scope = APPLICATION, .data = data};
        m_events->DispatchEvent(&event);
    }
    test::RunPending();
    // Every listener has the three events once each and in order, whatever the depth of nesting.
    EXPECT_THAT(heard, testing::Each("123"));
}

TEST_F(EventManagerTest, AListenerThatThrowsEndsOnlyThatDelivery)
{
    Listener throwing = [](const Event&) { throw 1; }, next = Recorder("next");
    m_events->AddEventListener("a", Call, &throwing);
    m_events->AddEventListener("a", Call, &next);
    m_events->AddEventListener("b", Call, &next);

    // The exception ends the delivery of "a" before next is reached. The same listener then hears
    // "b", so the queue goes on.
    EXPECT_EQ(Deliver("a"), "");
    EXPECT_EQ(Deliver("b"), "next ");
    EXPECT_THAT(m_host.Errors(), ElementsAre("Received Exception in DispatchGlobalEventTask"));
}

TEST_F(EventManagerTest, NobodyHearsAnythingOnceAListenerHasTerminatedTheLibrary)
{
    Listener terminate = [this](const Event&) { m_host.Terminate(); }, next = Recorder("next");
    HarbexAddEventListener("a", Call, &terminate);
    HarbexAddEventListener("a", Call, &next);
    // This event is queued ahead of the one that Deliver sends, so two are waiting when the first
    // listener terminates the library. Neither next nor the second event may be served after that.
    const Event pending{"a", APPLICATION};
    m_events->DispatchEvent(&pending);

    EXPECT_EQ(Deliver("a"), "");
    EXPECT_THAT(m_host.Errors(), ElementsAre());
}

TEST_F(EventManagerTest, EventsOfBothScopesArriveAsCopiesWithoutNullTexts)
{
    m_host.Listen("a");
    for (const EventScope scope : {GLOBAL, APPLICATION}) {
        std::string data = "<é/>";
        // The host id is null and has to arrive as an empty text, as the fields compared below
        // show.
        const Event event{"a", scope, nullptr, "extension", data.c_str()};
        m_events->DispatchEvent(&event);
        // Overwrites the sender's text before the event is delivered. Had only the pointer been
        // kept, the listener would see dashes.
        data.assign(data.size(), '-');
        ASSERT_TRUE(test::WaitUntil([this] { return !m_host.events.empty(); }));
        EXPECT_THAT(std::exchange(m_host.events, {}),
                    ElementsAre(testing::FieldsAre("a", scope, "", "extension", "<é/>")));
    }
}

TEST_F(EventManagerTest, TerminationWaitsForNoOtherHost)
{
    test::Process stopped({LAUNCHER_PEER, "stopped"});
    ASSERT_TRUE(stopped.WaitForOutput("status 0"));
    // The peer has mapped this host's ring once it answers.
    m_host.Listen("pong");
    const Event ping{"ping", GLOBAL, nullptr, nullptr, "hello"};
    m_events->DispatchEvent(&ping);
    ASSERT_TRUE(test::WaitUntil([this] { return !m_host.events.empty(); }));
    // The peer is now stopped but still exists, with the ring mapped, so it looks like a receiver
    // that never reads.
    stopped.Signal(SIGSTOP);

    // Each of the three events carries 1 MiB, so they are not trifles that fit in just any buffer.
    const std::string data(1 << 20, 'x');
    const Event event{"a", GLOBAL, nullptr, nullptr, data.c_str()};
    for (int count = 0; count < 3; ++count)
        m_events->DispatchEvent(&event);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(m_host.Terminate(), 0);
    // Termination must not wait for the stopped peer to take its events; a second is ample for
    // everything else.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    // Lets the peer run again before its object is destroyed.
    stopped.Signal(SIGCONT);
}

TEST_F(EventManagerTest, EventsThatAnotherHostOverwroteBeforeThisOneReadThemAreCountedInOneWarningOfTheLog)
{
    std::vector<std::string> heard;
    // The data starts with the event's number, and strcspn finds the first space, so only the
    // number is kept and not the padding.
    Listener record = [&](const Event& event) { heard.emplace_back(event.data, strcspn(event.data, " ")); };
    HarbexAddEventListener("load", Call, &record);
    test::Process sender({LAUNCHER_PEER, "sender"});
    ASSERT_TRUE(sender.WaitForOutput("status 0"));
    // A single small event first, to show that the connection works before the main loop falls
    // silent.
    sender.Send("send 1 0\n");
    ASSERT_TRUE(test::WaitUntil([&] { return heard.size() == 1; }));

    // While the main loop is busy, more than the sender's ring and this host's backlog hold together.
    constexpr int kEvents = 400;
    sender.Send("send " + std::to_string(kEvents) + " 1048576\n");
    // The sender's total is 1 + 400 = 401. Waiting for it without running the main loop makes sure
    // that all were sent before any of the 400 could be delivered.
    ASSERT_TRUE(WaitWithoutTheMainLoop([&] { return sender.Output().find("sent 401") != std::string::npos; }));
    ASSERT_TRUE(test::WaitUntil([&] {
        const std::string log = m_host.Log();
        std::smatch found;
        // The log is read again on each turn, as the warning may come after the last event heard.
        // Heard and missed must add up to 401: with 61 heard, for example, the warning has to say
        // 340. Since only the first match is counted, the losses must be in one warning.
        if (!std::regex_search(
                log, found,
                std::regex("WARN[^\\n]*Missed (\\d+) events of the process " + std::to_string(sender.Id()) + "-")))
            return false;
        return heard.size() + std::stoul(found[1]) == kEvents + 1;
    })) << heard.size()
        << " heard, and the log says:\n"
        << m_host.Log();
    EXPECT_THAT(m_host.Errors(), testing::IsEmpty());
    // Gaps are allowed, but the numbers must rise strictly, so no event is repeated or overtaken.
    for (size_t index = 1; index < heard.size(); ++index)
        EXPECT_LT(std::stoi(heard[index - 1]), std::stoi(heard[index]));
}

TEST_F(EventManagerTest, AFloodFromAnotherHostWaitsThereWhileTheMainThreadIsBusyAndThenArrivesWholeAndInOrder)
{
    // Each event is its number, a space and a padding that makes few events hold as much as many small ones would.
    constexpr int kEvents = 40'000;
    // With 40,000 events this makes 40,000 * 4,096 bytes, about 156 MiB. A host that took in the
    // whole flood while busy would exceed the 96 MiB allowed below.
    constexpr size_t kPadding = 4096;
    std::vector<std::string> heard;
    Listener record = [&](const Event& event) {
        const std::string_view data = event.data;
        const size_t space = data.find(' ');
        // Only the number is stored, and only if exactly the full padding follows it. A text that
        // is cut or mixed with another becomes "damaged" and fails the final comparison.
        heard.emplace_back(
            space != std::string_view::npos && data.size() - space - 1 == kPadding ? data.substr(0, space) : "damaged");
    };
    HarbexAddEventListener("flood", Call, &record);
    // Once this host hears itself, it is among those that the other one sends to.
    m_host.Listen("ready");
    const Event ready{"ready", GLOBAL};
    m_events->DispatchEvent(&ready);
    ASSERT_TRUE(test::WaitUntil([this] { return !m_host.events.empty(); }));

    // Taken before the flooder starts, so that later readings show the growth that the flood
    // causes.
    const long before = test::HeapInUse();
    test::Process flooder({LAUNCHER_PEER, "flooder", "flood", std::to_string(kEvents), std::to_string(kPadding)});
    // The flooder reports that it has sent everything while this host has run nothing on its main
    // loop.
    ASSERT_TRUE(WaitWithoutTheMainLoop([&] { return flooder.Output().find("sent") != std::string::npos; }));
    // The wait only gives the fault room to show; it is no measure of speed. The launcher's records of 32 MiB and the
    // host's copies of them, some 64 MiB in all, stay within this.
    EXPECT_FALSE(
        WaitWithoutTheMainLoop([&] { return test::HeapInUse() - before > (96 << 20); }, std::chrono::seconds(3)));

    ASSERT_TRUE(test::WaitUntil([&] { return heard.size() >= kEvents; }));
    std::vector<std::string> expected;
    for (int index = 0; index < kEvents; ++index)
        expected.push_back(std::to_string(index));
    // Equal lists mean that no event is missing, repeated, damaged or out of place.
    EXPECT_TRUE(heard == expected);
}

// The most that this process has allocated at any moment while it lives, sampled as often as the thread is run.
class PeakOfHeap {
public:
    PeakOfHeap() : m_thread([this] { Sample(); }) {}
    ~PeakOfHeap()
    {
        // The flag has to be set before the join, or the thread would sample forever and the
        // destructor never return.
        m_stopping = true;
        m_thread.join();
    }

    long Peak() const { return m_peak; }

private:
    void Sample()
    {
        while (!m_stopping) {
            // Loading and storing in two steps is enough, as no other thread writes the peak.
            m_peak = std::max(m_peak.load(), test::HeapInUse());
            std::this_thread::yield();
        }
    }

    // Starts from a real reading, so Peak is meaningful even if the thread has not had its first
    // turn.
    std::atomic<long> m_peak = test::HeapInUse();
    std::atomic<bool> m_stopping = false;
    // Declared last because members are initialised in this order: the thread starts at once and
    // uses both atomics.
    std::thread m_thread;
};

TEST_F(EventManagerTest, ALargeEventFromAnotherHostIsHeldAtMostAboutTwiceOnItsWayToTheListeners)
{
    size_t heard = 0;
    Listener measure = [&](const Event& event) { heard = strlen(event.data); };
    HarbexAddEventListener("pong", Call, &measure);
    // As in the flood test, hearing its own global event shows that this host can be sent to.
    m_host.Listen("ready");
    const Event ready{"ready", GLOBAL};
    m_events->DispatchEvent(&ready);
    ASSERT_TRUE(test::WaitUntil([this] { return !m_host.events.empty(); }));

    for (const size_t size : {16 << 20, 60 << 20}) {
        test::Process sender({LAUNCHER_PEER, "sender", "send", std::to_string(size)});
        ASSERT_TRUE(sender.WaitForOutput("ready"));
        // Measured once the sender is ready and before it is told to go, so the cost of getting
        // there is not counted against the event.
        const long before = test::HeapInUse();
        long peak = 0;
        {
            // Lives only for one transfer. If the wait fails, leaving the block still stops and
            // joins the sampling thread.
            const PeakOfHeap heap;
            sender.Send("go\n");
            ASSERT_TRUE(test::WaitUntil([&] { return heard == size; })) << size;
            peak = heap.Peak();
        }
        // The limit is two and a half times the data: 40 MiB for 16 MiB and 150 MiB for 60 MiB.
        // Two copies fit with some room, a third does not.
        EXPECT_LT(peak - before, long(size) * 5 / 2) << size;
        // Cleared so that the next size is not compared with what the last round heard.
        heard = 0;
    }
}

TEST_F(EventManagerTest, TheFactoryEscapesWhatItPutsIntoItsEvents)
{
    auto* factory = m_host.Get<IEventFactory>();
    // Checks what both kinds of event have in common and takes over the event. The text is copied
    // first, because type and data must not be read after DisposeEvent.
    const auto describe = [factory](Event* event) {
        EXPECT_EQ(event->scope, APPLICATION);
        EXPECT_STREQ(event->appId, "TestHost");
        EXPECT_EQ(event->extensionId, nullptr);
        std::string text = std::string(event->type) + " " + event->data;
        factory->DisposeEvent(event);
        return text;
    };
    EXPECT_EQ(describe(factory->CreateExtensionLoadedEvent("a&b"_kz, "<p>"_kz)),
              "com.orvel.vora.events.ExtensionLoaded "
              "<ExtensionLoadedEvent><Id>a&amp;b</Id><Params>&lt;p&gt;</Params></ExtensionLoadedEvent>");
    // Missing parameters give an empty element, while a missing id below is an error.
    EXPECT_THAT(describe(factory->CreateExtensionLoadedEvent("a"_kz, nullptr)),
                testing::HasSubstr("<Params></Params>"));
    EXPECT_EQ(
        describe(factory->CreateExtensionUnloadedEvent("a<b"_kz)),
        "com.orvel.vora.events.ExtensionUnloaded <ExtensionUnloadedEvent><Id>a&lt;b</Id></ExtensionUnloadedEvent>");
    EXPECT_THROW(factory->CreateExtensionUnloadedEvent(nullptr), KZNullPtr);
}

TEST(EventScope, OnlyTheTwoExactNamesAreScopes)
{
    EXPECT_EQ(strToEventScope("GLOBAL"), GLOBAL);
    EXPECT_EQ(strToEventScope("APPLICATION"), APPLICATION);
    // Upper and lower case matter, and null is refused with the same exception as an unknown name.
    EXPECT_THROW(strToEventScope("global"), EventScopeException);
    EXPECT_THROW(strToEventScope(nullptr), EventScopeException);
    // The value 2 can only come from a cast, as the enumeration's two names are the only scopes
    // with a text.
    EXPECT_THROW(eventScopeToStr(static_cast<EventScope>(2)), EventScopeException);
}

} // namespace
} // namespace vora::event
