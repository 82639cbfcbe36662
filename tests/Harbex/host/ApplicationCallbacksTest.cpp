/*
 * Checks the callbacks a host hands over at set-up, as they are reached through
 * IApplicationCallbacks. One helper makes nineteen calls in a fixed order, and the tests compare
 * the answers, the calls that arrived at the TestHost and the log. The expected lists are read by
 * position, so an operation added to the helper shifts the lists in three of the tests. The tests
 * differ in the host they set up: complete, without callbacks, with an older record, with a
 * delegated player, or with and without support for HTML. Calls recorded during set-up are cleared
 * wherever the recorded calls are compared.
 */
#include "host/IApplicationCallbacks.h"
#include "support/TestHost.h"

#include <gmock/gmock.h>

namespace {

using namespace testing;
using vora::services::host::IApplicationCallbacks;

// Calls every operation once, and answers the results.
std::vector<int> CallAll(IApplicationCallbacks* host)
{
    HarbexExtensionData data{};
    HarbexHostCapabilities capabilities{};
    const char* answer = nullptr;
    // Starts as a pointer that is not null and names no real player, so the check after the calls
    // proves that they have cleared it. That holds for a host without the player callbacks too,
    // since the helper also runs against one.
    auto* player = reinterpret_cast<Opaque_YOLEPlayer*>(&data);
    void* view = nullptr;
    // A braced list is evaluated from left to right, so the calls run in the order written and
    // DisposePlayer gets what AllocatePlayer left in the variable. Result 3 belongs to
    // RequestStateChange, result 9 to EvalScript, and the last five begin at UpdateMenuItem.
    std::vector<int> results{host->RegisterExtension("ext", "Trusted", &data),
                             host->UnregisterExtension("ext"),
                             host->SetMenu("", "Tools", nullptr),
                             host->RequestStateChange("ext", {HarbexLoseFocus}),
                             host->AllocateEvalScriptEngine("engine"),
                             host->AllocateEvalScriptEngineType("engine", HarbexExtensionPlayerType_Html),
                             host->DisposeEvalScriptEngine("engine"),
                             host->AddScriptEngineIncludeSearchPath("engine", "/a"),
                             host->RemoveScriptEngineIncludeSearchPath("engine", "/b"),
                             host->EvalScript("engine", "100%s", &answer),
                             host->StreamWrite(&data, "abc", 3),
                             host->CloseStream(&data, true),
                             host->AllocatePlayer(&player, PlayerOptions_Debug),
                             host->DisposePlayer(player),
                             host->UpdateMenuItem("ext", "Save", true, false),
                             host->GetHostCapabilities(&capabilities),
                             host->GetPanel("ext", &view, nullptr),
                             host->EngineAllocated(&data),
                             host->EngineDisposed(&data)};
    EXPECT_EQ(player, nullptr);
    return results;
}

// The search goes on one character after the last match, so overlapping matches count: "aaa" holds
// "aa" twice.
int Occurrences(const std::string& text, std::string_view part)
{
    int count = 0;
    for (size_t at = text.find(part); at != text.npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST(ApplicationCallbacks, EachReachesItsOwnCallbackAndIsLogged)
{
    test::TestHost host;
    ASSERT_EQ(host.SetUp(), 0);
    host.calls.clear();
    // The code set here must come back unchanged, in the tenth place. The fourth answer is 1
    // although the test sets no result for RequestStateChange.
    host.results["EvalScript"] = 9;
    EXPECT_THAT(CallAll(host.Get<IApplicationCallbacks>()),
                ElementsAre(0, 0, 0, 1, 0, 0, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    // The empty extension id reaches the host's SetMenu as a null pointer, and "100%s" arrives as
    // it was given, without being taken for a format.
    EXPECT_THAT(host.calls,
                ElementsAre("RegisterExtension(ext)", "UnregisterExtension(ext)", "SetMenu((null)|Tools|[])",
                            "RequestStateChange(ext|HarbexLoseFocus)", "AllocateEvalScriptEngine(engine)",
                            "AllocateEvalScriptEngineType(engine|2)", "DisposeEvalScriptEngine(engine)",
                            "AddScriptEngineIncludeSearchPath(engine|/a)",
                            "RemoveScriptEngineIncludeSearchPath(engine|/b)", "EvalScript(engine|100%s)",
                            "StreamWrite(3)", "CloseStream(1)", "AllocatePlayer(1)", "DisposePlayer()",
                            "UpdateMenuItem(ext|Save|1|0)", "GetHostCapabilities()", "GetPanel(ext)",
                            "EngineAllocated()", "EngineDisposed()"));

    const std::string log = host.Log();
    // Unlike the recorded calls, the log still holds what set-up wrote: 19 calls less 2
    // registrations, plus 1 from set-up, makes 18.
    EXPECT_EQ(Occurrences(log, " called"), 18) << "set-up and all but the two registrations";
    EXPECT_EQ(Occurrences(log, " returned: "), 19);
    EXPECT_THAT(log, HasSubstr("called for main menu. Extension : , inMenuPosition: Tools, Menu: []"));
    EXPECT_THAT(log, HasSubstr("HarbexEvalScriptFn() callback returned: HarbexErrorCode_evalScriptCallbackFailed"));
    // The line break in the pattern makes sure that the number ends there, so 0x10 would not
    // match.
    EXPECT_THAT(log, HasSubstr("AllocatePlayer() callback called. playerOptions: 0x1\n"));
}

TEST(ApplicationCallbacks, EachMissingOneHasItsOwnCode)
{
    test::TestHost host;
    // Assigning a braced list also resets the fields it does not name, which leaves the record
    // without any callback. Set-up still succeeds, and a gap shows when the operation is called.
    host.data = {4, "TestHost", "1", "en_US", "en_US"};
    ASSERT_EQ(host.SetUp(), 0);
    // The codes differ from each other except for the two ways of allocating an engine, which
    // share 4.
    EXPECT_THAT(CallAll(host.Get<IApplicationCallbacks>()),
                ElementsAre(1, 47, 3, 2, 4, 4, 5, 48, 49, 6, 13, 14, 11, 12, 15, 16, 17, 18, 19));
    const std::string log = host.Log();
    // The line begins with the text that tools look for, and then names the callback.
    EXPECT_EQ(Occurrences(log, "WARN  HarbexSetup must be called first: the host has no "), 16)
        << "three may be left out";
    EXPECT_THAT(log, HasSubstr("WARN  HarbexSetup must be called first: the host has no GetPanel callback\n"));
    EXPECT_FALSE(host.Get<IApplicationCallbacks>()->IsApplicationLifecyleCallbacksAvailable());
}

TEST(ApplicationCallbacks, ThoseNewerThanTheRecordAreIgnored)
{
    // Indexed by version, for UpdateMenuItem, GetHostCapabilities, GetPanel, EngineAllocated and
    // EngineDisposed. Version 1 brings the first, version 2 the second and version 3 the other
    // three; until then each answers the code of a missing callback.
    const std::vector<int> lastFive[] = {
        {15, 16, 17, 18, 19}, {0, 16, 17, 18, 19}, {0, 0, 17, 18, 19}, {0, 0, 0, 0, 0}};
    for (int version = 0; version <= 3; ++version) {
        test::TestHost host;
        host.data.version = version;
        // Such a host's record really ends before the last field.
        const auto* start = reinterpret_cast<const char*>(&host.data);
        // The copy still holds the newer callbacks, so the version alone decides whether they are
        // used. As the buffer stops where htmlEngineLocation would begin, reading that field would
        // leave the buffer, which a memory checker can notice.
        const std::vector<char> record(start, start + offsetof(HarbexHostData, htmlEngineLocation));
        host.root.Install("lib");
        ASSERT_EQ(HarbexSetup(reinterpret_cast<const HarbexHostData*>(record.data()), &host.skin, 0), 0);
        const std::vector<int> results = CallAll(host.Get<IApplicationCallbacks>());
        // The parentheses matter: with braces this would be a vector of two iterators, not of the
        // last five results.
        EXPECT_EQ(std::vector(results.end() - 5, results.end()), lastFive[version]) << version;
    }
}

TEST(ApplicationCallbacks, AHostThatDelegatesThePlayerIsAskedOnlyForItsMainMenu)
{
    test::TestHost host;
    host.capabilities = {.DELEGATE_YOLE_ENGINE = true};
    ASSERT_EQ(host.SetUp(), 0);
    // This host does have its callbacks, so an operation that leaves no trace in the calls was
    // held back before it got there. Of the two menus below, the one with the empty id is passed
    // on.
    host.calls.clear();

    auto* callbacks = host.Get<IApplicationCallbacks>();
    Opaque_YOLEPlayer* player = nullptr;
    callbacks->AllocatePlayer(&player, PlayerOptions_Release);
    callbacks->DisposePlayer(player);
    callbacks->StreamWrite(nullptr, "abc", 3);
    callbacks->CloseStream(nullptr, true);
    callbacks->UpdateMenuItem("ext", "Save", true, true);
    callbacks->SetMenu("ext", nullptr, nullptr);
    callbacks->SetMenu("", "Tools", nullptr);
    EXPECT_THAT(host.calls, ElementsAre("SetMenu((null)|Tools|[])"));
}

TEST(ApplicationCallbacks, HtmlExtensionsReachOnlyAHostThatHasSaidItWantsThem)
{
    // The third host claims support but fails GetHostCapabilities with 40, so the claim does not
    // count. The fourth is refused although version 2 already has GetHostCapabilities.
    const struct {
        int version;
        int answer;
        bool supportsHtml;
        bool accepted;
    } cases[] = {{3, 0, true, true}, {3, 0, false, false}, {3, 40, true, false}, {2, 0, true, false}};
    for (const auto& entry : cases) {
        // The loop takes its entries by reference, so the difference of the pointers is the index
        // of the case.
        SCOPED_TRACE(&entry - cases);
        test::TestHost host;
        host.data.version = entry.version;
        host.results["GetHostCapabilities"] = entry.answer;
        host.capabilities.SUPPORT_HTML_EXTENSIONS = entry.supportsHtml;
        ASSERT_EQ(host.SetUp(), 0);
        host.calls.clear();

        auto* callbacks = host.Get<IApplicationCallbacks>();
        vora::Service& page = host.AddRecord("page", HarbexExtensionPlayerType_Html);
        // A refused page gets the same codes, 1 and 3, as it would from a host that lacks the two
        // callbacks, and neither call reaches the host.
        EXPECT_EQ(callbacks->RegisterExtension("page", "", &page.extensionData), entry.accepted ? 0 : 1);
        EXPECT_EQ(callbacks->SetMenu("page", nullptr, nullptr), entry.accepted ? 0 : 3);
        EXPECT_EQ(host.calls.size(), entry.accepted ? 2 : 0);
    }
}

} // namespace
