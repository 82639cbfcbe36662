#include "event/IEventManager.h"

#include "event/IEventFactory.h"
#include "support/TestHost.h"
#include "support/Wait.h"

#include <gmock/gmock.h>

namespace vora::event {
namespace {

using testing::ElementsAre;
using Listener = std::function<void(const Event&)>;

void Call(const Event* event, void* listener)
{
    (*static_cast<Listener*>(listener))(*event);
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
        return [this, name](const Event&) { m_heard += name + " "; };
    }

    // Answers who heard it.
    std::string Deliver(const char* type)
    {
        const Event event{type, APPLICATION};
        m_events->DispatchEvent(&event);
        EXPECT_EQ(m_heard, "");
        test::RunPending();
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
    EXPECT_EQ(Deliver("a"), "all first second first ");
    EXPECT_EQ(Deliver("b"), "all ");

    m_events->RemoveEventListener("a", Call, &first);
    m_events->RemoveEventListener("b", Call, &second);
    m_events->RemoveEventListenerForAllEvents(Call, &all);
    EXPECT_EQ(Deliver("a"), "second ");
}

TEST_F(EventManagerTest, OfTheListenersRemovedDuringADeliveryOnlyTheHostsStillHearIt)
{
    Listener host = Recorder("host"), library = Recorder("library"), late = Recorder("late");
    Listener change = [&](const Event&) {
        for (Listener* listener : {&change, &host, &library})
            m_events->RemoveEventListener("a", Call, listener);
        m_events->AddEventListener("a", Call, &late);
    };
    m_events->AddEventListener("a", Call, &change);
    m_events->AddEventListener("a", Call, &library);
    HarbexAddEventListener("a", Call, &host);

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
            test::RunPending();
        };
        m_events->AddEventListener("a", Call, &listeners[index]);
    }
    for (const char* data : {"1", "2", "3"}) {
        const Event event{.type = "a", .scope = APPLICATION, .data = data};
        m_events->DispatchEvent(&event);
    }
    test::RunPending();
    EXPECT_THAT(heard, testing::Each("123"));
}

TEST_F(EventManagerTest, AListenerThatThrowsEndsOnlyThatDelivery)
{
    Listener throwing = [](const Event&) { throw 1; }, next = Recorder("next");
    m_events->AddEventListener("a", Call, &throwing);
    m_events->AddEventListener("a", Call, &next);
    m_events->AddEventListener("b", Call, &next);

    EXPECT_EQ(Deliver("a"), "");
    EXPECT_EQ(Deliver("b"), "next ");
    EXPECT_THAT(m_host.Errors(), ElementsAre("Received Exception in DispatchGlobalEventTask"));
}

TEST_F(EventManagerTest, NobodyHearsAnythingOnceAListenerHasTerminatedTheLibrary)
{
    Listener terminate = [this](const Event&) { m_host.Terminate(); }, next = Recorder("next");
    HarbexAddEventListener("a", Call, &terminate);
    HarbexAddEventListener("a", Call, &next);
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
        const Event event{"a", scope, nullptr, "extension", data.c_str()};
        m_events->DispatchEvent(&event);
        data.assign(data.size(), '-');
        ASSERT_TRUE(test::WaitUntil([this] { return !m_host.events.empty(); }));
        EXPECT_THAT(std::exchange(m_host.events, {}),
                    ElementsAre(testing::FieldsAre("a", scope, "", "extension", "<é/>")));
    }
}

TEST_F(EventManagerTest, TheFactoryEscapesWhatItPutsIntoItsEvents)
{
    auto* factory = m_host.Get<IEventFactory>();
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
    EXPECT_THROW(strToEventScope("global"), EventScopeException);
    EXPECT_THROW(strToEventScope(nullptr), EventScopeException);
    EXPECT_THROW(eventScopeToStr(static_cast<EventScope>(2)), EventScopeException);
}

} // namespace
} // namespace vora::event
