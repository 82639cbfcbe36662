/*
 * Starts the HTML engine as a process of its own and answers it over a link in the library's
 * place. The constructor sets up the handlers, then Open writes a page, launches the engine and
 * waits until the page is painted. From there a test sends input with Click, Press or direct
 * calls, and waits for its effect in one of two places: the colours of the latest frame or the
 * texts the page has said. Popups and dialogs are drawn into the same frame, so a colour that
 * nothing else has tells whether one is open.
 */
#include "html-engine/QEXHtmlEngineIpc.h"
#include "platform/Input.h"
#include "platform/Surface.h"
#include "platform/Task.h"
#include "support/TestRoot.h"
#include "support/Wait.h"

#include <QtCore/qnamespace.h>
#include <cstring>
#include <gmock/gmock.h>

namespace html_engine {
namespace {

using testing::ElementsAre;

// The size that the engine is told at its start. Click relies on the height, so it fits only while
// the view has not been resized.
constexpr int kWidth = 300;
constexpr int kHeight = 200;

// Plays the library's part. Pages tell the test things through say(text).
class HtmlEngine : public testing::Test {
protected:
    HtmlEngine()
    {
        // The handlers have to be in place before Open launches the engine, which asks for the
        // size and the paths as it starts. The link back to it is made once it reports its own
        // endpoint.
        m_link->Serve(Server::clientEndpointIsAvailable, [this] { EXPECT_TRUE(m_link->Connect("engine")); });
        m_link->Serve(Server::clientBrowserInitialized, [this] { m_isReady = true; });
        m_link->Serve(Server::getExtensionDimensions, [] { return Pair(kWidth, kHeight); });
        // The blanks and the `#` have to be escaped on the way to a URL; a bare `#` would end the
        // path there.
        m_link->Serve(Server::getExtensionMainPath, [this] { return (Folder() / "a #1 page.html").string(); });
        m_link->Serve(Server::getExtensionFolder, [this] { return Folder().string(); });
        // Only a number arrives; the surface is looked up under it and the engine's process id.
        // Each frame replaces the last, so the searches below see just the newest.
        m_link->Serve(Server::render, [this](uint32_t id) { m_frame = platform::Surface::Lookup(m_task->Id(), id); });
        // This is what `say` calls. The text goes back to the page as the answer too.
        m_link->Serve(Server::getSystemPath, [this](const Text& text) { return m_said.emplace_back(text); });
    }

    void Open(const std::string& body)
    {
        test::WriteFile(Folder() / "a #1 page.html",
                        "<!doctype html><meta charset=utf-8><script>const say = harbex.getSystemPath;</script>"
                        "<body style='margin:0; background:#00f'>" +
                            body);
        // The name has to be registered before the engine, which gets it as an argument, looks for
        // it. Admitting the engine needs its process id and so comes after the launch.
        ASSERT_TRUE(m_link->Register("library"));
        m_task = platform::Task::Launch(HTML_ENGINE, {"library", "engine", "Host", "1.0", "-id", "1"});
        m_link->Admit(m_task->Id());
        ASSERT_TRUE(test::WaitUntil([&] { return m_isReady; }));
        // The blue background shows that the page itself has been painted, so input sent from now
        // on meets it.
        ASSERT_TRUE(Shows(0x0000ff));
        m_link->Call(Client::becomeFirstResponder);
    }

    test::fs::path Folder() const { return m_root.Path() / "ex tension"; }

    // The first pixel of that colour, measured from the top left.
    std::optional<Pair> Find(uint32_t color) const
    {
        // A pixel takes four bytes, of which the last is ignored. The colour is compared as it
        // lies in memory, on a little-endian machine with blue first. At a width of 300, index 650
        // is column 50 of row 2. Before the first frame nothing is found.
        for (int index = 0; m_frame && index < m_frame->Width() * m_frame->Height(); ++index) {
            if (std::memcmp(m_frame->Pixels() + 4 * index, &color, 3) == 0)
                return Pair(index % m_frame->Width(), index / m_frame->Width());
        }
        return std::nullopt;
    }

    bool Shows(uint32_t color) const
    {
        return test::WaitUntil([&] { return Find(color).has_value(); });
    }
    bool Hides(uint32_t color) const
    {
        return test::WaitUntil([&] { return !Find(color); });
    }

    // Waits for the next things that the page says.
    std::vector<Text> Hear(size_t count)
    {
        EXPECT_TRUE(test::WaitUntil([&] { return m_said.size() >= count; }));
        // Takes everything said so far, not just `count` texts, so one too many fails the
        // comparison as well.
        return std::exchange(m_said, {});
    }

    void Click(double x, double y, int count = 1, Client::ButtonMethods button = Client::kLeftButton)
    {
        // Pages measure from the top, the link from the bottom: y = 10 is sent as 190. `count` is
        // the number the click has in a series, so a 2 sends one click that is the second of a
        // pair.
        m_link->Call(Client::mouseMoved, {x, kHeight - y});
        m_link->Call(button.down, {x, kHeight - y}, count);
        m_link->Call(button.up, {x, kHeight - y}, count);
    }

    void Press(int keyCode, char16_t character = 0, platform::Modifiers modifiers = 0)
    {
        m_link->Call(Client::keyDown, keyCode, character, character, modifiers);
        m_link->Call(Client::keyUp, keyCode, character, character, modifiers);
    }

    test::TestRoot m_root;
    // Set before the link below is created, and restored after the link is gone, as members are
    // destroyed in reverse order.
    test::ScopedVariable m_runtimeFolder{"XDG_RUNTIME_DIR", m_root.Path()};
    std::shared_ptr<platform::Link> m_link = platform::Link::Create();
    std::unique_ptr<platform::Task> m_task;
    std::unique_ptr<const platform::Surface> m_frame;
    std::vector<Text> m_said;
    bool m_isReady = false;
};

TEST_F(HtmlEngine, PassesTextsOfAnyLengthAndContentAsData)
{
    // Hands the script back unrun as the answer, so the page can compare it with what it sent.
    m_link->Serve(Server::evalScript, [this](const Text& script, const Text& internalId) {
        m_link->Call(Client::callJavaScript, internalId, script);
    });
    // The page says the length if the text came back the same, else "false". The emoji take two
    // units each, 1 + 2 * 60000 = 120001, and the x shifts them so that a cut at an even offset
    // would split one. The middle text would run code if it were pasted into a script or a string.
    Open(R"html(<script>
        for (const text of ["", "');say('run');//\"\\\r\n\0\u2028<\/script>", "x" + "😀".repeat(60000)])
            harbex.evalScript(text, (answer) => say(answer === text && text.length));
    </script>)html");
    EXPECT_THAT(Hear(3), ElementsAre("0", "31", "120001"));
}

TEST_F(HtmlEngine, OnlyLocalDocumentsReachTheLibrary)
{
    test::WriteFile(Folder() / "local.html", "<script>harbex.getSystemPath('local frame')</script>");
    // The second frame is filled only once the first has loaded, which fixes the order. It has no
    // `harbex`, so it reports through its parent, and its prompt in the form of a library call
    // must yield null and leave no "intruder" behind.
    Open(R"html(<script>onmessage = (event) => say(event.data);</script>
        <iframe src="local.html" onload="other.src = `data:text/html,<script>parent.postMessage(typeof harbex + ' ' +
            prompt('harbex:whole', JSON.stringify(['getSystemPath', 'intruder'])), '*')</script>`"></iframe>
        <iframe id=other></iframe>)html");
    EXPECT_THAT(Hear(2), ElementsAre("local frame", "undefined null"));
}

TEST_F(HtmlEngine, ShowsNoLocalDocumentFromOutsideTheExtensionsFolder)
{
    // Calls the library through the bare prompt, so it would be heard even on a page without
    // `harbex`.
    const std::string intruder =
        "<script>prompt('harbex:whole', JSON.stringify(['getSystemPath', location.href]))</script>";
    const test::fs::path outside = m_root.Path() / "outside";
    // "ex tension-2" begins with the name of the allowed folder, so a comparison of bare prefixes
    // would let it in.
    for (const test::fs::path& page : {outside / "page.html", m_root.Path() / "ex tension-2" / "page.html"})
        test::WriteFile(page, intruder);
    test::fs::create_directories(Folder());
    test::fs::create_directory_symlink(outside, Folder() / "link");
    // Once loaded, this page tries to leave through the link. Its frame must still be at
    // inside.html afterwards.
    test::WriteFile(
        Folder() / "sub" / "inside.html",
        "<script>harbex.getSystemPath('inside frame'); onload = () => (location = '../link/page.html');</script>");

    // A file URL that names a host is refused too, even where its path, read without the host, is inside.
    const std::string inside = (Folder() / "sub" / "inside.html").string();
    // Six frames, of which only the first may load. In the last, "file:/" before an absolute path
    // makes two slashes, so the first folder is read as a host. Then the page itself tries to
    // leave and has to be there half a second later. An outside page that did load would add its
    // address to the texts.
    Open(R"html(<script>
        for (const source of ["sub/../sub/inside.html", "link/page.html", "../ex tension-2/page.html", ")html" +
         (outside / "page.html").string() + "\", \"file://localhost" + inside + "\", \"file:/" + inside + R"html("]) {
            const frame = document.createElement("iframe");
            frame.src = source;
            document.body.append(frame);
        }
        onload = () => {
            const frames = [...document.querySelectorAll("iframe")];
            say(frames.map((frame) => frame.contentWindow.location.href.replace(/.*\//, "")).join(" "));
            location = "../outside/page.html";
            setTimeout(() => say("still here"), 500);
        };
    </script>)html");
    EXPECT_THAT(Hear(3),
                ElementsAre("inside frame", "inside.html about:blank about:blank about:blank about:blank about:blank",
                            "still here"));
}

TEST_F(HtmlEngine, LosesNoInputWhileThePageWaitsForTheLibrary)
{
    m_link->Serve(Server::getHostEnvironment, [this] {
        // The page is still waiting inside its handler for "a" when these keys are sent, so they
        // have to be kept and entered after it, in order.
        Press(Qt::Key_B, u'b');
        // Goes by UTF-16 units: é is one, the emoji two, and its halves come as separate keys that
        // must be joined again.
        for (const char16_t unit : std::u16string(u"é😀"))
            m_link->Call(Client::keyDown, Client::kComposedKey, unit, unit, 0);
        // Return commits the field, which fires the `onchange` that says its value.
        Press(Qt::Key_Return, u'\r');
        return Text();
    });
    Open(R"html(<input onchange="say(value)" onkeydown="if (event.key == 'a') harbex.getHostEnvironment()">)html");
    Click(10, 10);
    Press(Qt::Key_A, u'a');
    EXPECT_THAT(Hear(1), ElementsAre("abé😀"));
}

TEST_F(HtmlEngine, TellsButtonsDoubleClicksAndHeldModifiersApart)
{
    Open(R"html(<script>onmouseup = (e) => say([e.button, e.detail, e.shiftKey, e.x, e.y]);</script>)html");
    Click(10, 20);
    // Quick and in the same place, yet still a single click: the count that is sent decides, not
    // the time between clicks.
    Click(10, 20);
    Click(10, 20, 2);
    // The click itself carries no modifier, so the engine has to remember the key until it is
    // released.
    m_link->Call(Client::keyDown, Qt::Key_Shift, 0, 0, platform::kShiftKey);
    // This and the click at (0, 199) hit the outermost pixels of the view, where an error of one
    // in turning y round would show.
    Click(299, 0, 1, Client::kRightButton);
    m_link->Call(Client::keyUp, Qt::Key_Shift, 0, 0, 0);
    Click(0, 199, 1, Client::kOtherButton);
    EXPECT_THAT(Hear(5), ElementsAre("0,1,false,10,20", "0,1,false,10,20", "0,2,false,10,20", "2,1,true,299,0",
                                     "1,1,false,0,199"));
}

TEST_F(HtmlEngine, KeepsAPopupInsideTheViewAndClosesItOnAClickOutside)
{
    Open(R"html(<select onchange="say(value)" style="position:fixed; right:0; bottom:0; width:100px; height:20px">
        <option>a<option>b<option style="background:#f00">c</select>)html");
    // The control sits in the bottom right corner, so its list has no room below. The red last
    // option is visible only if the list was moved into the view.
    Click(250, 190);
    ASSERT_TRUE(Shows(0xff0000));
    Click(5, 5);
    ASSERT_TRUE(Hides(0xff0000));

    Click(250, 190);
    ASSERT_TRUE(Shows(0xff0000));
    // The top left corner of the red option; five pixels further in both directions is inside it.
    const auto [x, y] = *Find(0xff0000);
    Click(x + 5, y + 5);
    EXPECT_THAT(Hear(1), ElementsAre("c"));
    EXPECT_TRUE(Hides(0xff0000));
}

TEST_F(HtmlEngine, OpensAPopupBesideItsControlInALargeView)
{
    Open(
        R"html(<select style="position:fixed; left:1400px; top:900px"><option>a<option style="background:#f00">b</select>
        <div style="position:fixed; left:1599px; top:999px; width:1px; height:1px; background:#0f0"></div>)html");
    // The green pixel is the last one of the new size, so seeing it means that the larger frame
    // has arrived.
    m_link->Call(Client::resizeBrowser, {1600, 1000});
    ASSERT_TRUE(Shows(0x00ff00));
    // Click would count from the old height. Here 1000 - 90 = 910 from the top, within the
    // control.
    m_link->Call(Client::mouseDown, {1410, 90}, 1);
    ASSERT_TRUE(Shows(0xff0000));
    EXPECT_NEAR(Find(0xff0000)->first, 1400, 10);
    // The control begins at 900 and it and the first option take about 20 each, so the second
    // option begins near 940.
    EXPECT_NEAR(Find(0xff0000)->second, 940, 20);
}

TEST_F(HtmlEngine, ReachesTheEndOfAListThatIsTallerThanTheView)
{
    Open(R"html(<select id=list onchange="say(value)" style="width:100px"></select><script>
        for (let number = 1; number <= 18; ++number)
            list.add(new Option(number));
        list[1].style.background = "#0f0";
        list[17].style.background = "#f00";
    </script>)html");
    // Green is the second option and shows that the list is open. Red is the last, and has to be
    // out of sight until the list is scrolled.
    Click(50, 10);
    ASSERT_TRUE(Shows(0x00ff00));
    // Negative scrolls towards the end, and further than the list is long, so it stops with the
    // last option at the lower edge.
    m_link->Call(Client::scrollWheel, {50, 50}, 0, -600);
    ASSERT_TRUE(Shows(0xff0000));
    Click(50, kHeight - 8);
    EXPECT_THAT(Hear(1), ElementsAre("18"));
}

TEST_F(HtmlEngine, SelectsByDraggingAndKnowsWhichEditsArePossible)
{
    // Recorded among the page's own texts, so that Hear waits for both.
    m_link->Serve(Server::setClipboardText, [this](const Text& text) { m_said.push_back("copied " + text); });
    Open(R"html(<input value=word oninput="say(`[${value}]`)" onblur="say('blur')" onfocus="say('focus')">)html");
    const auto isEnabled = [&](Client::EditMethod edit) {
        return m_link->Call(Client::menuEnabledForSelector, edit.name);
    };
    EXPECT_FALSE(isEnabled(Client::cut) || isEnabled(Client::deleteSelection));

    // Dragging starts to the right of the text and ends at its left edge, which selects the whole
    // word backwards.
    m_link->Call(Client::mouseDown, {100, kHeight - 10}, 1);
    m_link->Call(Client::mouseDragged, {1, kHeight - 10});
    m_link->Call(Client::mouseUp, {1, kHeight - 10}, 1);
    // What can be edited is known only some time after the mouse events, so it is asked for
    // repeatedly.
    ASSERT_TRUE(test::WaitUntil([&] { return isEnabled(Client::cut) && isEnabled(Client::deleteSelection); }));
    m_link->Call(Client::cut);
    // The copied text does not come from the page's script as the others do, so no order between
    // them is assumed.
    EXPECT_THAT(Hear(3), testing::UnorderedElementsAre("focus", "copied word", "[]"));

    m_link->Call(Client::resignFirstResponder);
    EXPECT_THAT(Hear(1), ElementsAre("blur"));
    m_link->Call(Client::becomeFirstResponder);
    EXPECT_THAT(Hear(1), ElementsAre("focus"));
}

TEST_F(HtmlEngine, ThePageKeepsTheFocusThroughItsPopups)
{
    Open(R"html(<select onchange="say(value)"><option>a<option style="background:#f00">b</select>
        <script>onblur = () => say("blur"); onkeyup = (e) => e.key == "x" && say(document.hasFocus());</script>)html");
    Click(10, 10);
    ASSERT_TRUE(Shows(0xff0000));
    Press(Qt::Key_Down);
    Press(Qt::Key_Return, u'\r');
    // The next key is for the page, so the popup has to be gone first.
    ASSERT_TRUE(Hides(0xff0000));
    Press(Qt::Key_X, u'x');
    // A "blur" among the texts would mean that the popup had taken the focus from the page.
    EXPECT_THAT(Hear(2), ElementsAre("b", "true"));
}

TEST_F(HtmlEngine, ShowsAPagesDialogAndLetsTheUserAnswerIt)
{
    // The blue page has no such pixel, so finding one means that the dialog is drawn.
    constexpr uint32_t kDialogColor = 0xefefef;
    Open(R"html(<script>onclick = () => say(prompt("Name?"));</script>)html");
    Click(5, 5);
    ASSERT_TRUE(Shows(kDialogColor));
    // The script stands still inside `prompt` meanwhile, so the keys must reach the dialog and not
    // the page.
    Press(Qt::Key_X, u'x');
    Press(Qt::Key_Return, u'\r');
    EXPECT_THAT(Hear(1), ElementsAre("x"));
    EXPECT_TRUE(Hides(kDialogColor));
}

} // namespace
} // namespace html_engine
