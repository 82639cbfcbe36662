/*
 * Runs extension pages in the real engine and checks what passes between page, engine and host.
 * Install writes a page around a test's script, Load sets the host up and loads the first page,
 * and the page reports back through say, which dispatches "said" events that the host collects and
 * Hear takes out. In the other direction Tell sends events to the pages, and m_host.onEvalScript
 * answers their evalScript calls, often acting on the host from inside the call. Since pages run
 * in other processes, the tests wait for a report or a state before they check anything.
 */
#include "HtmlHost.h"
#include "core/Preferences.h"
#include "event/IEventManager.h"
#include "panels/Quib.h"
#include "platform/RunLoop.h"
#include "support/HeapInUse.h"
#include "support/ProcessTree.h"
#include "support/Wait.h"

#include <QApplication>
#include <QClipboard>
#include <QWidget>
#include <QtEvents>
#include <csignal>
#include <gmock/gmock.h>

namespace vora {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Texts = test::TestHost::Texts;

// Pages in the real engine, which tell the test things through say(value).
class HtmlPage : public testing::Test {
protected:
    // Answers the extension's folder.
    test::fs::path Install(const std::string& id, const std::string& script, const std::string& type = "Modeless")
    {
        // The folder isn't signed; Load turns on the debug preference, which lets such an
        // extension load. The script is pasted into a script element, so it must not contain a
        // closing script tag itself.
        const test::fs::path folder = test::InstallExtension(m_host.root, {.id = id, .type = type});
        test::WriteFile(folder / "index.html",
                        "<meta charset=utf-8><script>const say = (value) => "
                        "harbex.dispatchEvent('said', 'APPLICATION', 'TestHost', 'page', value);" +
                            script + "</script>");
        return folder;
    }

    // Meant for once per test, as it also sets the host up; further pages are loaded with
    // HarbexLoadExtension. Listening starts before the load, or the first thing a page says could
    // be lost.
    void Load(const char* id)
    {
        m_host.root.Install("html");
        ASSERT_EQ(m_host.SetUp(), HarbexErrorCode_success);
        SetHarbexPreference(HarbexPreference::PlayerDebugMode, "1");
        m_host.Listen("said");
        ASSERT_EQ(HarbexLoadExtension(id), HarbexErrorCode_success);
    }

    // Waits for the next things that pages say.
    Texts Hear(size_t count)
    {
        // Waits for at least this many but takes all that have arrived and leaves the list empty.
        // A surplus event therefore shows up in the caller's ElementsAre. After a timeout the test
        // goes on with what there is.
        EXPECT_TRUE(test::WaitUntil([&] { return m_host.events.size() >= count; }));
        Texts said;
        for (const auto& event : std::exchange(m_host.events, {}))
            said.push_back(event.data);
        return said;
    }

    // Sends to everyone who listens for the type. The host itself listens only for "said", so
    // these events don't come back through Hear.
    static void Tell(const char* type, const char* data)
    {
        const HarbexEvent event{type, HarbexEventScope_Application, "app", "sender", data};
        HarbexDispatchEvent(&event);
    }

    test::HtmlHost m_host;
};

TEST_F(HtmlPage, EachListenerGetsItsEventsUntilItIsRemoved)
{
    // The first listener removes itself while it is being called, which must not cost the second
    // one the same event. Removing under the type "other" answers true but must leave the
    // registration for "t" alone, as the first event shows.
    Install("a", R"js(
        const once = (text) => say(`once ${harbex.removeEventListener("t", once)}`);
        const always = (text) => say(Object.entries(JSON.parse(text)).sort().join(" "));
        harbex.addEventListener("t", once);
        harbex.addEventListener("t", always);
        say(harbex.removeEventListener("other", once));)js");
    Load("a");
    ASSERT_THAT(Hear(1), ElementsAre("true"));

    // A quote, a backslash and a newline each need escaping in the JSON text that the page parses.
    Tell("t", "\"\\\n");
    EXPECT_THAT(Hear(2), ElementsAre("once true", "appId,app data,\"\\\n extensionId,sender scope,1 type,t"));
    Tell("t", "2");
    EXPECT_THAT(Hear(1), ElementsAre("appId,app data,2 extensionId,sender scope,1 type,t"));
}

TEST_F(HtmlPage, AFailingHostScriptStillCallsBack)
{
    // Makes the host's call fail. The callback must still run, with an error text in place of a
    // result, or the page would wait forever.
    m_host.results["EvalScript"] = HarbexErrorCode_evalScriptCallbackFailed;
    Install("a", "harbex.evalScript('1 +', say)");
    Load("a");
    EXPECT_THAT(Hear(1), ElementsAre("EvalScript error."));
}

TEST_F(HtmlPage, WhatIsMoreThanTheLinkCarriesFailsAtOnceAndThePageGoesOn)
{
    // 128 MiB, that is 134217728 characters, the same count as the 2 ** 27 in the script. The
    // page's 70 million characters stay below it and get a different error, not the link's.
    const std::string tooMuch(size_t(128) << 20, 'x');
    m_host.onEvalScript = [&](const auto&, const auto&) { return tooMuch; };
    Install("a", R"js(
        const attempt = (call) => { try { return call(); } catch (error) { return error.message; } };
        say(attempt(() => harbex.getSystemPath("x".repeat(70e6))));
        say(attempt(() => harbex.getSystemPath("x".repeat(2 ** 27))));
        harbex.evalScript("much", say);
        harbex.addEventListener("t", (text) => say(JSON.parse(text).data));)js");
    Load("a");
    EXPECT_THAT(Hear(3), ElementsAre("Invalid Input Params", testing::EndsWith("more than the link carries"),
                                     "EvalScript error."));

    Tell("t", tooMuch.c_str());
    Tell("t", "little");
    // Only the second event arrives: the one that was too large is dropped without holding up
    // those after it.
    EXPECT_THAT(Hear(1), ElementsAre("little"));
    std::istringstream log(m_host.Log());
    Texts warnings;
    for (std::string line; std::getline(log, line);)
        if (line.ends_with("more than the link carries"))
            warnings.push_back(line.substr(line.find(" : ") + 3, 5));
    EXPECT_THAT(warnings, ElementsAre("WARN ", "WARN ", "WARN "));
}

// Three pages at once, in each direction. A buffer that kept the size of the largest call would hold that much for
// each page until it is unloaded.
TEST_F(HtmlPage, WhatLargeCallsNeededIsGivenBackOnceTheyHaveEnded)
{
    // Must agree with the 16e6 in the script and with the 16000000 in the expected answers.
    constexpr size_t kSize = 16'000'000;
    const std::string large(kSize, 'x');
    m_host.onEvalScript = [&](const auto&, const std::string& script) { return script == "large" ? large : ""; };
    for (const char* id : {"a", "b", "c"})
        Install(id, R"js(
            harbex.addEventListener("go", () => {
                const data = "x".repeat(16e6);
                harbex.dispatchEvent("from a page", "APPLICATION", "TestHost", "page", data);
                harbex.dispatchEvent("from a page", "APPLICATION", "TestHost", "page", data);
                say("sent");
            });
            harbex.addEventListener("to the pages", (text) => say(`heard ${JSON.parse(text).data.length}`));
            // The host keeps its last result, so a small one follows.
            harbex.addEventListener("ask", () => harbex.evalScript("large", (text) => {
                harbex.evalScript("small", () => say(`got ${text.length}`));
            }));
            say("ready");)js");
    Load("a");
    ASSERT_EQ(HarbexLoadExtension("b"), HarbexErrorCode_success);
    ASSERT_EQ(HarbexLoadExtension("c"), HarbexErrorCode_success);
    ASSERT_THAT(Hear(3), testing::Each("ready"));

    // Each round is started by a single event that all three pages hear, hence three answers per
    // round.
    const std::tuple<const char*, std::function<void()>, std::string> rounds[] = {
        {"calls of the pages", [] { Tell("go", ""); }, "sent"},
        {"events for the pages", [&] { Tell("to the pages", large.c_str()); }, "heard 16000000"},
        {"answers to the pages", [] { Tell("ask", ""); }, "got 16000000"},
    };
    for (const auto& [name, start, said] : rounds) {
        test::RunPending();
        // Taken after the pending work has run, so that leftovers of the last round don't count as
        // part of the baseline. It is signed because the heap may also shrink, and an unsigned
        // difference would then become huge.
        const auto before = int64_t(test::HeapInUse());
        start();
        EXPECT_THAT(Hear(3), testing::Each(said)) << name;
        test::RunPending();
        // The limit is 4000000 bytes, so even one of the three pages keeping one buffer of
        // 16000000 would exceed it.
        EXPECT_LT(int64_t(test::HeapInUse()) - before, int64_t(kSize / 4)) << name;
    }
}

TEST_F(HtmlPage, OnlyDocumentsInItsOwnFolderAreShown)
{
    const test::fs::path outside = m_host.root.Path() / "outside.html";
    // Calls prompt directly in the form that carries a script to the host, so the test doesn't
    // depend on this document having a harbex object.
    test::WriteFile(outside, "<script>prompt('harbex:whole', JSON.stringify(['evalScript', 'outside', '']))</script>");
    Texts scripts;
    // Records each script that reaches the host, which shows whose code has run, whatever the
    // frames say about their addresses.
    m_host.onEvalScript = [&](const auto&, const std::string& script) { return scripts.emplace_back(script); };
    const test::fs::path folder = Install("a", R"js(
        for (const source of ["inside.html", ")js" +
                                                   outside.string() + R"js("]) {
            const frame = document.createElement("iframe");
            frame.src = source;
            document.documentElement.append(frame);
        }
        onload = () => say([...document.querySelectorAll("iframe")]
            .map((frame) => frame.contentWindow.location.href.replace(/.*\//, "")).join(" "));)js");
    test::WriteFile(folder / "inside.html", "<script>harbex.evalScript('inside')</script>");
    Load("a");
    // The script cuts each address up to its last slash. "about:blank" has none and stays whole,
    // which tells that the outside document was never shown.
    EXPECT_THAT(Hear(1), ElementsAre("inside.html about:blank"));
    EXPECT_THAT(scripts, ElementsAre("inside"));
}

TEST_F(HtmlPage, OpensAnotherExtensionWhichHasTheDefaultSize)
{
    Install("a", "harbex.requestOpenExtension('b')");
    // The handler is also called at once, in case the window already has its size. While
    // innerWidth is 0 it does nothing and waits for a resize; after the first report it clears
    // itself, so that the size is said only once.
    Install("b", "(onresize = () => innerWidth && (say([innerWidth, innerHeight]), onresize = null))()");
    Load("a");
    EXPECT_THAT(Hear(1), ElementsAre("200,200"));
    EXPECT_TRUE(m_host.Record("b")->loaded);
}

TEST_F(HtmlPage, TheHostMayUnloadItFromInsideItsOwnCall)
{
    // Unloads the page while its own evalScript call is still being answered. The result is then
    // meant for a page that is gone.
    m_host.onEvalScript = [](const auto&, const auto&) { return std::to_string(HarbexUnloadExtension("a")); };
    Install("a", "harbex.addEventListener('t', say); harbex.evalScript('unload', say);");
    Load("a");
    ASSERT_TRUE(test::WaitUntil([&] { return !m_host.Record("a")->loaded; }));
    Tell("t", "nobody listens");
    test::RunPending();
    // Neither the callback of the evalScript call nor the listener for "t" may speak after the
    // unload.
    EXPECT_THAT(m_host.events, IsEmpty());
    EXPECT_THAT(m_host.Errors(), IsEmpty());
}

TEST_F(HtmlPage, AClosedModalDialogWorksWhenItsOwnCallReopensIt)
{
    // With this policy closing only hides the dialog, so the script lives on and can ask for its
    // own reopening.
    m_host.data.unloadPolicy = HarbexExtensionUnloadPolicy_Never;
    // Every answer tells whether a modal dialog is open at that moment. The page asks again until
    // it hears "open", because the dialog may come up later than the script starts.
    m_host.onEvalScript = [](const auto&, const std::string& script) {
        if (script == "load")
            HarbexLoadExtension("a");
        return QApplication::activeModalWidget() ? "open" : "closed";
    };
    Install("a", R"js(
        const whenOpen = (then) => harbex.evalScript("?", (state) => state == "open" ? then() : whenOpen(then));
        whenOpen(() => {
            harbex.closeExtension();
            harbex.evalScript("load");
            whenOpen(() => (harbex.closeExtension(), say("closed twice")));
        });)js",
            "ModalDialog");
    Load("a");
    EXPECT_THAT(Hear(1), ElementsAre("closed twice"));
    EXPECT_TRUE(m_host.Record("a")->loaded);
}

TEST_F(HtmlPage, TerminatingTheLibraryEndsItsModalSession)
{
    // The page calls again and again, since the first calls may come before the dialog is open.
    Install("a", "setInterval(() => harbex.evalScript('tick'), 10)", "ModalDialog");
    bool isOver = false;
    m_host.onEvalScript = [&](const auto&, const auto&) {
        // Queued rather than called here, so that the library isn't terminated from within a
        // page's call. The exchange makes sure that it is queued once, however many ticks follow.
        if (QApplication::activeModalWidget() && !std::exchange(isOver, true))
            platform::PerformOnMainThread([&] { m_host.Terminate(); });
        return "";
    };
    Load("a");
    EXPECT_TRUE(test::WaitUntil([&] { return isOver; }));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_THAT(m_host.Errors(), IsEmpty());
}

TEST_F(HtmlPage, TakesDragsTheRightButtonComposedTextAndEditKeys)
{
    // The text area fills the window, so each point hits it. Moves count only with a button held
    // and at x = 60, which leaves out stray ones. The context menu is suppressed, as it would get
    // in the way of the drag with the right button. "ready" waits for two animation frames, so
    // that the page has been drawn before any input.
    Install("a", R"js(
        onload = () => {
            document.body.innerHTML = "<textarea style='position: fixed; inset: 0; width: 100%; height: 100%'>";
            const field = document.body.firstChild;
            field.onmousedown = (event) => say(`down ${event.button}`);
            field.onmousemove = (event) => event.buttons && event.clientX == 60 && say(`drag ${event.buttons}`);
            field.oncontextmenu = () => false;
            field.oninput = () => say(`[${field.value}]`);
            harbex.addEventListener("select", () => (field.select(), requestAnimationFrame(() => say("selected"))));
            requestAnimationFrame(() => requestAnimationFrame(() => say("ready")));
        };)js");
    Load("a");
    ASSERT_THAT(Hear(1), ElementsAre("ready"));
    ASSERT_TRUE(test::WaitUntil([] { return QApplication::focusWidget() != nullptr; }));
    // Takes a temporary event by reference because sendEvent needs its address. The event is
    // handled before the call returns, so it may end with the statement.
    const auto send = [](QEvent&& event) { QApplication::sendEvent(QApplication::focusWidget(), &event); };

    // The page numbers buttons in two ways: event.button is 0 for left and 2 for right, while
    // event.buttons is a mask with 1 for left and 2 for right.
    for (const auto& [button, down, drag] :
         {std::tuple(Qt::LeftButton, "down 0", "drag 1"), std::tuple(Qt::RightButton, "down 2", "drag 2")}) {
        const QPointF from(20, 20), to(60, 20);
        send(QMouseEvent(QEvent::MouseButtonPress, from, from, button, button, {}));
        ASSERT_THAT(Hear(1), ElementsAre(down));
        send(QMouseEvent(QEvent::MouseMove, to, to, Qt::NoButton, button, {}));
        ASSERT_THAT(Hear(1), ElementsAre(drag));
        send(QMouseEvent(QEvent::MouseButtonRelease, to, to, button, {}, {}));
    }

    QInputMethodEvent composed;
    // This character lies outside the basic plane, so it takes two UTF-16 units and would be
    // damaged if they were handled one by one.
    composed.setCommitString("😀");
    QApplication::sendEvent(QApplication::focusWidget(), &composed);
    ASSERT_THAT(Hear(1), ElementsAre("[😀]"));

    // The first round cuts, which empties the field and fills the clipboard. The second deletes,
    // which must leave the clipboard as it was. Pasting at the end of each round restores the
    // text, so both start alike.
    for (const bool cuts : {true, false}) {
        Tell("select", "");
        ASSERT_THAT(Hear(1), ElementsAre("selected"));
        send(cuts ? QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::ControlModifier)
                  : QKeyEvent(QEvent::KeyPress, Qt::Key_Delete, {}));
        ASSERT_THAT(Hear(1), ElementsAre("[]"));
        // The engine is another process, so the clipboard may change only after the page has
        // reported its empty field.
        ASSERT_TRUE(test::WaitUntil([] { return QApplication::clipboard()->text() == "😀"; }));
        send(QKeyEvent(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier));
        ASSERT_THAT(Hear(1), ElementsAre("[😀]"));
    }
}

TEST_F(HtmlPage, GetsItsTokenDecodedAndCanAskForTheInstallationReport)
{
    const std::string type = event::EVENT_TYPE_VORA_INTERNAL_FETCH_ACCESS_TOKEN;
    Install("a", "harbex.addEventListener('" + type + R"js(', (text) => say(JSON.parse(text).data));
        say(harbex.dumpInstallationInfo());)js");
    m_host.root.Install("StageManager");
    Load("a");
    // The page says the path of the report it was given, and the test opens that file.
    EXPECT_THAT(test::ReadFile(Hear(1).at(0)), testing::HasSubstr("TestHost"));

    Tell(type.c_str(), "<r><details>damaged</r>");
    Tell(type.c_str(), "<r><details>eyJhIjoxfQ==</details></r>");
    // Just one event is heard: the damaged text is reported as an error and not passed on, while
    // the good one arrives as the decoded content of its details element.
    EXPECT_THAT(Hear(1), ElementsAre(R"({"a":1})"));
    EXPECT_THAT(m_host.Errors(), testing::Contains(testing::StartsWith("Unable to pass event " + type)));
}

TEST_F(HtmlPage, TheDeathOfItsRendererUnloadsIt)
{
    m_host.data.unloadPolicy = HarbexExtensionUnloadPolicy_OnClose;
    Install("a", "say('up');");
    Load("a");
    // Once the page has spoken, its renderer is sure to exist and can be looked for among the
    // descendants.
    ASSERT_THAT(Hear(1), ElementsAre("up"));

    // The renderer is the deepest process. Its command line may still be that of the one it was forked from.
    kill(test::DescendantsOf(getpid()).back(), SIGKILL);

    EXPECT_TRUE(test::WaitUntil([&] { return !m_host.Record("a")->loaded; }));
    EXPECT_THAT(m_host.Errors(), testing::Contains("QEXHtmlEngine exits, unload extension"));
}

// One way to close an extension: its window type, the unload policy, what the host offers as its
// close callback, and whether the extension should be unloaded afterwards.
struct Closing {
    const char* name;
    const char* windowType;
    HarbexExtensionUnloadPolicy policy;
    decltype(HarbexHtmlViewCallbacks::close) closePanel;
    bool unloads;
};

void UnloadPanel(const char* extensionId)
{
    HarbexUnloadExtension(extensionId);
}

// For windows of the library the policy decides. For panels the host's callback does: "PanelKept"
// stays loaded under OnHide because there is no callback, and "PanelUnloadedByTheHost" is unloaded
// even under Never because its callback does so.
constexpr Closing kClosings[] = {
    {"ModelessKept", "Modeless", HarbexExtensionUnloadPolicy_Never, nullptr, false},
    {"ModelessUnloaded", "Modeless", HarbexExtensionUnloadPolicy_OnHide, nullptr, true},
    {"ModalKept", "ModalDialog", HarbexExtensionUnloadPolicy_Never, nullptr, false},
    {"ModalUnloaded", "ModalDialog", HarbexExtensionUnloadPolicy_OnClose, nullptr, true},
    {"PanelKept", "Panel", HarbexExtensionUnloadPolicy_OnHide, nullptr, false},
    {"PanelUnloadedByTheHost", "Panel", HarbexExtensionUnloadPolicy_Never, UnloadPanel, true},
};

class HtmlClosing : public HtmlPage, public testing::WithParamInterface<Closing> {
protected:
    // Runs while m_host still exists, as members are destroyed only after TearDown.
    void TearDown() override { QUIBPaletteDispose(m_palette); }

    static bool IsShowing() { return std::ranges::any_of(QApplication::topLevelWidgets(), &QWidget::isVisible); }

    QUIBWidgetRef m_palette = nullptr;
};

TEST_P(HtmlClosing, APagesRequestAndItsEnginesDeathComeToTheSameAndItLoadsAgain)
{
    const Closing& closing = GetParam();
    m_host.data.unloadPolicy = closing.policy;
    m_host.onGetPanel = [&](const char*, void** panelView, HarbexHtmlViewCallbacks* callbacks) {
        // Created at the first request and handed out again at later ones, so the same palette
        // serves all three loads.
        if (!m_palette)
            QUIBPaletteCreate(nullptr, "", &m_palette);
        *panelView = m_palette;
        callbacks->close = closing.closePanel;
        return HarbexErrorCode_success;
    };
    // The page keeps asking, and does as it is told once it shows.
    std::string order = "close";
    // An order is given out only while a window shows, and only once, because the exchange leaves
    // an empty string. For "die" the engine, the first child of this process, is killed before the
    // answer is returned.
    m_host.onEvalScript = [&](const auto&, const auto&) {
        if (IsShowing() && order == "die")
            kill(test::ChildrenOf(getpid()).at(0), SIGKILL);
        return IsShowing() ? std::exchange(order, "") : "";
    };
    Install("a", R"js(
        const ask = () => harbex.evalScript("?", (order) => {
            if (order == "close")
                harbex.closeExtension(), say("still here");
            setTimeout(ask, 10);
        });
        ask();)js",
            closing.windowType);
    const auto expectClosed = [&] {
        EXPECT_EQ(m_host.Record("a")->loaded, !closing.unloads);
        // The library hides its own windows, but a palette must still show. In rows without a
        // panel m_palette stays null, so nothing may be visible.
        EXPECT_EQ(IsShowing(), m_palette != nullptr) << "A palette is the host's to close";
    };

    Load("a");
    // An unloaded page may never get to say "still here", and a kept one never becomes unloaded,
    // so either sign ends the wait.
    ASSERT_TRUE(test::WaitUntil([&] { return !m_host.Record("a")->loaded || !m_host.events.empty(); }));
    expectClosed();

    order = "die";
    ASSERT_EQ(HarbexLoadExtension("a"), HarbexErrorCode_success);
    // Closing by request logs no such error, so the count reaches 1 only through the killed
    // engine.
    ASSERT_TRUE(test::WaitUntil(
        [&] { return std::ranges::count(m_host.Errors(), "QEXHtmlEngine exits, unload extension") == 1; }));
    expectClosed();

    order = "close";
    ASSERT_EQ(HarbexLoadExtension("a"), HarbexErrorCode_success);
    // The order is taken only when a page asks for it, so an empty one proves that a page runs
    // again after its engine was killed.
    EXPECT_TRUE(test::WaitUntil([&] { return order.empty(); }));
}

// The row's name becomes part of the test's name, so names in the table must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(, HtmlClosing, testing::ValuesIn(kClosings), [](const auto& row) { return row.param.name; });

} // namespace
} // namespace vora
