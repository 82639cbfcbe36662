/*
 * Calls the exported C functions as a host would and checks their return codes, log lines and
 * output buffers. One table covers null arguments before set-up, while the library runs and after
 * it has been terminated; the other tests set the library up first and look at one behaviour each.
 * The fixture's TestHost sets up and terminates the library, collects errors and events, and owns
 * the folder tree used for logs.
 */
#include "HarbexAliases.h"
#include "support/TestHost.h"
#include "support/Wait.h"

#include <gmock/gmock.h>

namespace {

using namespace testing;

// A valid listener, so that a row of the table can have the other argument as its single null.
void Ignore(const HarbexEvent*, void*) {}

struct Exports : Test {
    test::TestHost host;
    const char* text = nullptr;
};

// The codes fall into groups. Most exports answer 38 before set-up and 24, invalid parameter,
// after it; the YDM functions answer 122 and 2; the prefixed event functions answer 1 either way.
TEST_F(Exports, EachHasItsAnswerForANullArgumentAndForALibraryThatIsNotSetUp)
{
    // An event whose type is null, which must be refused like a null event.
    const HarbexEvent untyped{};
    // Each row holds a call, its result without the library and its result with it. For example,
    // HarbexPurgeJobs accepts null and gives 38, then 0.
    const struct {
        std::function<int()> call;
        int notSetUp;
        int setUp;
    } cases[] = {
        {[] { return HarbexLoadExtension(nullptr); }, 38, 24},
        {[] { return HarbexUnloadExtension(nullptr); }, 38, 24},
        {[&] { return HarbexExtensionCall(nullptr, "", &text); }, 38, 24},
        {[&] { return HarbexExtensionCall("a", nullptr, &text); }, 38, 24},
        {[] { return HarbexExtensionCall("a", "", nullptr); }, 38, 24},
        {[] { return HarbexMenuCall(nullptr, "1"); }, 38, 24},
        {[] { return HarbexMenuCall("a", nullptr); }, 38, 24},
        {[] { return HarbexNotifyStateChange("a", nullptr); }, 38, 24},
        {[] { return HarbexAddEventListener(nullptr, Ignore, nullptr); }, 1, 1},
        {[] { return HarbexAddEventListener("type", nullptr, nullptr); }, 1, 1},
        {[] { return HarbexRemoveEventListener(nullptr, Ignore, nullptr); }, 1, 1},
        {[] { return HarbexDispatchEvent(nullptr); }, 1, 1},
        {[&] { return HarbexDispatchEvent(&untyped); }, 1, 1},
        {[] { return HarbexGetJobs(nullptr); }, 38, 24},
        {[] { return HarbexPurgeJobs(nullptr); }, 38, 0},
        {[] { return HarbexSetHtmlPanelList("", nullptr); }, 38, 24},
        {[] { return HarbexSetShimrPanelList("", nullptr); }, 38, 24},
        {[&] { return HarbexRequestUrl(nullptr, &text); }, 0, 0},
        {[] { return HarbexRequestUrl("app:///", nullptr); }, 0, 0},
        {[] { return HarbexDumpInstallationInfo(nullptr); }, 38, 24},
        {[&] { return HarbexYDMConnect(nullptr, &text); }, 122, 2},
        {[] { return HarbexYDMDisconnect("a", nullptr); }, 122, 2},
        {[] { return HarbexYDMFetchAccounts("a", "b", "c", nullptr); }, 122, 2},
        {[] { return HarbexYDMFetchAccessToken("a", "b", "c", "d", "e", nullptr, "f", "g"); }, 122, 2},
        {[] { return HarbexYDMSetProxyCredentials("a", "b", nullptr); }, 122, 2},
        {[] { return LoadExtension(nullptr); }, 38, 24},
        {[] { return UnloadExtension(nullptr); }, 38, 24},
        {[] { return AddEventListener("type", Ignore, nullptr); }, 1, 0},
        {[] { return RemoveEventListener("type", Ignore, nullptr); }, 1, 0},
        {[] { return DispatchEvent(nullptr); }, 1, 1},
    };
    const auto callAll = [&](bool isSetUp) {
        // The difference of the addresses is the row's index, which names the failing case in the
        // message.
        for (const auto& entry : cases)
            EXPECT_EQ(entry.call(), isSetUp ? entry.setUp : entry.notSetUp) << "case " << &entry - cases;
        // These two return nothing, so the test is that they get through null arguments and a
        // missing instance in both states.
        HarbexDYIAsyncCallback(nullptr, nullptr, nullptr);
        DeleteDYIInstance();
        unsigned long micro = 0;
        // Null outputs are skipped and the others filled. The version is available without set-up
        // too.
        HarbexGetVersion(nullptr, nullptr, &micro);
        EXPECT_EQ(micro, 2);
    };
    callAll(false);
    ASSERT_EQ(host.SetUp(), 0);
    callAll(true);
    ASSERT_EQ(host.Terminate(), 0);
    // After termination the answers must equal those from before the first set-up, so no state may
    // linger.
    callAll(false);
}

TEST_F(Exports, EachKindOfFailureHasItsLine)
{
    ASSERT_EQ(host.SetUp(), 0);
    EXPECT_EQ(HarbexLoadExtension(nullptr), 24);
    EXPECT_EQ(HarbexExtensionCall("", "<invoke/>", &text), 40);
    EXPECT_EQ(HarbexAddEventListener(nullptr, Ignore, nullptr), 1);
    // The byte \xff never occurs in UTF-8, so the text cannot be converted. The resulting
    // exception must not leave the C function and becomes 65535.
    EXPECT_EQ(HarbexYDMConnect("not UTF-8 \xff", &text), 65535);
    EXPECT_EQ(HarbexDumpInstallationInfo(nullptr), 24);
    // The percent sign shows that an id is not used as a format string: it turns up unchanged in
    // the log below.
    EXPECT_EQ(HarbexLoadExtension("100%s"), 38);
    EXPECT_EQ(HarbexUnloadExtension("unknown"), 38);
    // The list is exact: seven calls failed but four lines are errors. The null dump buffer and
    // the two extension ids that could not be used add none.
    EXPECT_THAT(host.Errors(), ElementsAre("HarbexLoadExtension: HarbexErrorCode_invalidParam (Invalid Input Params)",
                                           "HarbexExtensionCall: Unknown Exception occured",
                                           "HarbexAddEventListener: Unexpected exception.",
                                           "HarbexYDMConnect: Unknown Exception occured"));
    // The pattern wants the return value on the line right after the call, with any prefix before
    // it.
    EXPECT_THAT(host.Log(), ContainsRegex("HarbexLoadExtension called for extension : 100%s\n[^\n]*Return value of "
                                          "HarbexLoadExtension call : HarbexErrorCode_internalError\n"));
}

TEST_F(Exports, AWindowTypeThatTheLibraryCannotShowIsNotLoaded)
{
    host.capabilities.DELEGATE_YOLE_ENGINE = true;
    ASSERT_EQ(host.SetUp(), 0);
    // The record exists, so the refusal comes from its window type and not from an unknown id.
    host.AddRecord("tip").extensionData.windowType = HarbexWindowType_Tooltip;
    EXPECT_EQ(HarbexLoadExtension("tip"), 28);
    EXPECT_THAT(host.Errors(), ElementsAre("Host requested an extension with unsupported window type."));
}

TEST_F(Exports, TheDumpFillsTheWholeBuffer)
{
    host.root.Install("StageManager");
    ASSERT_EQ(host.SetUp(), 0);
    // The extra character at the end is a guard that must still be x after the call.
    std::string buffer(HARBEX_DUMP_PATH_SIZE + 1, 'x');
    ASSERT_EQ(HarbexDumpInstallationInfo(buffer.data()), 0);
    std::string path = host.root.LogFolder() / "vora4-TestHost-dump.log";
    EXPECT_TRUE(test::fs::exists(path));
    // Resizing pads the path with NULs, or cuts it, to the size of the buffer. As std::string
    // compares NULs too, this proves that the rest of the buffer was cleared.
    path.resize(HARBEX_DUMP_PATH_SIZE);
    EXPECT_EQ(buffer, path + "x");
}

TEST_F(Exports, AListenerMayRestartTheLibrary)
{
    ASSERT_EQ(host.SetUp(), 0);
    // Has no captures, so it converts to a plain function pointer; the host comes in as the
    // context. It ends the library from inside one of that library's own listeners, then registers
    // a recording listener with the new one.
    const auto restart = [](const HarbexEvent*, void* context) {
        auto* self = static_cast<test::TestHost*>(context);
        EXPECT_EQ(self->Terminate(), 0);
        EXPECT_EQ(self->SetUp(), 0);
        self->Listen("quit");
    };
    HarbexAddEventListener("quit", restart, &host);
    const HarbexEvent quit{"quit", HarbexEventScope_Application};
    HarbexDispatchEvent(&quit);
    // Both events wait in the queue until RunPending. The first restarts the library, so the
    // second must be discarded with the old queue and not reach the new listener.
    HarbexDispatchEvent(&quit);
    test::RunPending();
    EXPECT_THAT(host.events, IsEmpty()) << "the second event was the old library's";
    // Dispatched to the new library, this one is delivered, which shows that the restart left a
    // working queue.
    HarbexDispatchEvent(&quit);
    test::RunPending();
    EXPECT_THAT(host.events, SizeIs(1));
    EXPECT_THAT(host.Errors(), IsEmpty());
}

} // namespace
