/*
 * Checks the life cycle that the service locator gives its services: activation on registration,
 * deactivation in reverse order when the locator goes, and what a service can look up in between.
 * Probe services run a function for each of the two calls. Those made by Add write a sign, their
 * id and the services visible at that moment into a shared history, which the tests compare as a
 * whole. Errors during shutdown are read from the test host's log.
 */
#include "core/IServiceLocator.h"
#include "support/TestHost.h"

#include <gmock/gmock.h>

namespace {

using namespace testing;
using namespace vora;
using namespace vora::services::core;

struct Probe : IService {
    void Activate(IServiceContext* context) override { onActivate(context); }
    void Deactivate(IServiceContext* context) override { onDeactivate(context); }

    std::function<void(IServiceContext*)> onActivate = [](IServiceContext*) {};
    std::function<void(IServiceContext*)> onDeactivate = [](IServiceContext*) {};
};

// Which of the services a, b and c a context finds.
std::string Visible(IServiceContext* context)
{
    std::string found;
    for (const char* id : {"a", "b", "c"}) {
        // An id that is not available makes GetService throw, so only the ids that get past the
        // call are added. For the context of c, with a and b running, the answer is "ab".
        try {
            context->GetService(IKZString::Create(id));
            found += id;
        } catch (const NoSuchServiceException&) {
        }
    }
    return found;
}

struct ServiceLocator : Test {
    // The host is there for its log.
    void SetUp() override { ASSERT_EQ(host.SetUp(), 0); }

    Probe* Add(IKZString* id)
    {
        // The probe is autoreleased, so it is the registration that is meant to keep it; the bare
        // pointer is good for as long as the locator holds the service.
        auto* probe = MakeAutoReleased<Probe>();
        // The id and the fixture are captured, so the probe must not outlive the test. Activation
        // of b after a writes "+b:a".
        probe->onActivate = [this, id](auto* context) { history.push_back("+" + ToUTF8(id) + ":" + Visible(context)); };
        probe->onDeactivate = [this, id](auto* context) {
            history.push_back("-" + ToUTF8(id) + ":" + Visible(context));
        };
        locator->RegisterService(id, probe);
        return probe;
    }

    test::TestHost host;
    std::vector<std::string> history;
    KZRef<IServiceLocator> locator = IServiceLocator::Create();
};

TEST_F(ServiceLocator, AServiceFindsOnlyEarlierOnesAndStopsBeforeThem)
{
    for (IKZString* id : {"a"_kz, "b"_kz, "c"_kz})
        Add(id);
    // This gives up the fixture's reference to the locator, and the shutdown runs at once, inside
    // this line.
    locator.Reset();
    // A service never sees itself, and while it stops it sees the same ones as when it started: c
    // is gone before b stops, yet a is still there for both.
    EXPECT_THAT(history, ElementsAre("+a:", "+b:a", "+c:ab", "-c:ab", "-b:a", "-a:"));
    EXPECT_THAT(host.Errors(), IsEmpty());
}

TEST_F(ServiceLocator, AFailedRegistrationLeavesNoTrace)
{
    const auto failing = MakeRef<Probe>();
    failing->onActivate = [](auto*) { KZIllegalState::Throw("no"); };
    // A service whose activation threw was never running, so it must not be deactivated, neither
    // now nor when the locator goes.
    failing->onDeactivate = [](auto*) { ADD_FAILURE(); };
    EXPECT_THROW(locator->RegisterService("a"_kz, failing), KZIllegalState);
    locator->RegisterService("a"_kz, nullptr);
    EXPECT_THAT(host.Log(), HasSubstr("Skipped service registration of 'a' due to NULL service"));

    // The same id is free again after the failure and after the null service, which is skipped
    // with a log entry and no exception.
    Probe* first = Add("a"_kz);
    EXPECT_THROW(Add("a"_kz), DuplicateServiceException);
    // The refused duplicate has not replaced the first service. It was not activated either, as
    // the history at the end has a single pair.
    EXPECT_EQ(locator->GetService<Probe>("a"_kz), first);
    EXPECT_THROW(locator->GetService<IAppServices>("a"_kz), KZBadCast);
    locator.Reset();
    EXPECT_THAT(history, ElementsAre("+a:", "-a:"));
}

TEST_F(ServiceLocator, ShutdownGoesOnPastServicesThatThrow)
{
    Add("a"_kz);
    Add("b"_kz)->onDeactivate = [](auto*) { throw std::runtime_error("foreign"); };
    Add("c"_kz)->onDeactivate = [](auto*) { KZIllegalState::Throw("stuck"); };
    locator.Reset();
    // Shutdown runs c, b, a, so a can only be last if the exceptions of both others were caught,
    // the library's own kind as well as a foreign one.
    EXPECT_EQ(history.back(), "-a:");
    EXPECT_THAT(host.Errors(),
                AllOf(Contains(HasSubstr("KZIllegalState: stuck")), Contains(HasSubstr("deactivating 'b'"))));
}

TEST_F(ServiceLocator, AContextThatIsKeptIsReportedAndFindsNothing)
{
    KZRef<IServiceContext> kept;
    Add("a"_kz);
    // Assigning to the reference retains the context beyond the call, which the locator detects by
    // its count after deactivation.
    Add("b"_kz)->onDeactivate = [&](auto* context) { kept = context; };
    locator.Reset();
    EXPECT_THAT(host.Errors(), ElementsAre("Invalid IServiceContext::RetainCount() for 'b'"));
    // The context outlives the locator here, so a lookup has to answer with NoSuchServiceException
    // and not reach for services that are gone.
    EXPECT_EQ(Visible(kept), "");
}

} // namespace
