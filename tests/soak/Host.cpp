/*
 * Plays a host application that treats its extensions at random. Act sets the library up if needed
 * and draws one weighted action. The library answers through callbacks that carry no context of
 * the host, so they find it through s_host, which the constructor sets. Callbacks may run a nested
 * loop and listeners may call Act again, so one action can happen inside another; two counters
 * keep track of that. An empty m_party means that the library is not set up.
 */
#include "Host.h"

#include <QEventLoop>
#include <QTimer>
#include <functional>
#include <glib.h>

namespace soak {
namespace {

constexpr const char* kNumberedEvent = "soak.numbered";

// The opening has to be in the text. If the closing is missing, the length becomes npos less the
// start, and substr gives all that is left.
std::string Between(const std::string& text, const std::string& opening, const std::string& closing)
{
    const size_t start = text.find(opening) + opening.size();
    return text.substr(start, text.find(closing, start) - start);
}

// The parameter types are deduced from the callback it is assigned to, so one template fits all
// that return HarbexErrorCode.
template <class... Ignored>
HarbexErrorCode Accept(Ignored...)
{
    return HarbexErrorCode_success;
}

} // namespace

Host::Host(Kind kind, unsigned seed, const Journal& journal, QMainWindow& window)
    : m_kind(kind), m_journal(journal), m_extensions(journal, window), m_random(seed)
{
    s_host = this;
}

HarbexHostData Host::MakeHostData()
{
    HarbexHostData data{
        .version = HARBEX_HOST_DATA_VERSION,
        .appName = "TestHost",
        .appVersion = "1.0",
        .locale = "en_US",
        .supportedTypes = HarbexWindowType_Panel | HarbexWindowType_ModalDialog | HarbexWindowType_Modeless,
        .SetMenu = Accept,
        .AllocateEvalScriptEngine = Accept,
        .DisposeEvalScriptEngine = Accept,
        .unloadPolicy = HarbexExtensionUnloadPolicy_OnClose,
        .AllocateEvalScriptEngineType = Accept,
    };
    // These lambdas capture nothing, as only then do they convert to plain C function pointers.
    data.RegisterExtension = [](const char* id, const char*, HarbexExtensionData*) {
        s_host->m_extensions.OnRegistered(id);
        return HarbexErrorCode_success;
    };
    // Extensions report through scripts, so that the reports do not depend on the events that they are about.
    data.EvalScript = [](const char*, const char* script, const char** outResult) {
        s_host->OnScript(script);
        *outResult = "";
        return HarbexErrorCode_success;
    };
    data.RequestStateChange = [](const char*, HarbexStateChangeData) {
        s_host->KeepExtensionWaiting();
        return HarbexRequestComplete;
    };
    data.GetHostCapabilities = [](HarbexHostCapabilities* out) {
        out->DELEGATE_YOLE_ENGINE = true;
        return HarbexErrorCode_success;
    };
    data.GetPanel = [](const char* id, void** panelView, HarbexHtmlViewCallbacks* callbacks) {
        *panelView = s_host->m_extensions.MakePalette(id);
        if (callbacks)
            callbacks->close = [](const char* closing) { s_host->m_extensions.OnAskedToClose(closing); };
        return HarbexErrorCode_success;
    };
    return data;
}

void Host::SetUp()
{
    if (!m_party.empty())
        return;
    m_journal.Write("did set-up");
    const HarbexHostData data = MakeHostData();
    m_journal.Expect(HarbexSetup(&data, &m_skin, false) == HarbexErrorCode_success, "set-up failed");
    HarbexAddEventListener(kNumberedEvent, OnNumberedEvent, nullptr);
    HarbexAddEventListener("com.orvel.vora.events.ExtensionUnloaded", OnUnloadedEvent, nullptr);
    // Other processes can reach this one once it has dispatched a global event.
    Dispatch("soak.hello", HarbexEventScope_Global, "");
    // Each set-up gets a new number, so the journal can tell the lives of one host apart: name#1,
    // then name#2.
    m_party = m_journal.HostName() + "#" + std::to_string(++m_setUps);
    m_journal.Write("up " + m_party);
}

void Host::Terminate()
{
    m_journal.Write("did terminate");
    // Emptying m_party is what makes the next SetUp do its work again.
    m_journal.Write("down " + std::exchange(m_party, ""));
    // Anything still loaded has to be Leaving by now, or its unloading during HarbexTerminate
    // would count as one for no reason.
    m_extensions.GiveUpAll();
    m_journal.Expect(HarbexTerminate() == HarbexErrorCode_success, "terminating failed");
    // Callbacks during HarbexTerminate still look up their extension, so the entries have to last
    // until it returns. This also disposes of the palettes.
    m_extensions.ForgetAll();
}

void Host::Play()
{
    m_isPlaying = true;
}

// Whatever was running when a modal dialog opened cannot go on until it closes.
void Host::Pause()
{
    m_isPlaying = false;
    // A cycle may have left the library terminated, and then there would be no ids to go through.
    SetUp();
    for (const std::string& id : m_extensions.Ids()) {
        if (id.find("ModalDialog") != std::string::npos)
            m_extensions.Unload(id);
    }
}

void Host::Act()
{
    if (!m_isPlaying)
        return;
    SetUp();
    // A copy, which id points into. The actions may change or clear the map of extensions, as
    // Cycle does, and id stays valid.
    const std::vector<std::string> ids = m_extensions.Ids();
    const std::string& id = ids.at(Below(ids.size()));
    // Chances out of 1000. They add up to 859 when cycling is possible and to 855 otherwise, so
    // about one call in seven does nothing. Cycling has no chance while a callback waits, as the
    // library would be terminated beneath it.
    const std::pair<size_t, std::function<void()>> actions[] = {
        {200, [&] { Send(HarbexEventScope_Application); }},
        {200, [&] { Send(HarbexEventScope_Global); }},
        {100, [&] { m_extensions.AskToSend(id, "APPLICATION APPLICATION GLOBAL"); }},
        {100, [&] { m_extensions.AskToSend(id, "GLOBAL GLOBAL APPLICATION"); }},
        {160, [&] { m_extensions.Load(id); }},
        {20, [&] { m_extensions.Unload(id); }},
        {15, [&] { m_extensions.KillEngine(id); }},
        {10, [&] { m_extensions.CloseWindow(id); }},
        {10, [&] { m_extensions.AskToClose(id); }},
        {20, [&] { Reskin(); }},
        {20, [&] { RunNestedLoop(); }},
        {m_kind == Kind::Cycling && m_callbacksRunning == 0 ? 4 : 0, [&] { Cycle(); }},
    };
    // A lot of 450 passes the first two entries, which leave 250 and then 50, and picks the third,
    // as 50 is below 100.
    size_t lot = Below(1000);
    for (const auto& [chance, action] : actions) {
        if (lot < chance) {
            if (m_listenersRunning > 0)
                m_journal.Write("did act-under-a-listener");
            // The depth is 1 in whatever the outermost loop dispatches and grows with each loop
            // inside it.
            if (g_main_depth() > 1)
                m_journal.Write("did act-in-a-nested-loop");
            return action();
        }
        lot -= chance;
    }
}

void Host::LoadAll()
{
    for (const std::string& id : m_extensions.Ids())
        m_extensions.Load(id);
}

void Host::UnloadAll()
{
    for (const std::string& id : m_extensions.Ids())
        m_extensions.Unload(id);
}

void Host::Send(HarbexEventScope scope)
{
    // The counter goes on across set-ups, so no number comes twice from this host.
    const std::string event =
        m_party + (scope == HarbexEventScope_Global ? " GLOBAL " : " APPLICATION ") + std::to_string(++m_eventsSent);
    // Written before the dispatch, because a listener may hear the event, and even act on it,
    // before Dispatch returns.
    m_journal.Write("sends " + event);
    Dispatch(kNumberedEvent, scope, event);
    m_journal.Write("sent " + m_party);
}

void Host::OnNumberedEvent(const HarbexEvent* event, void*)
{
    s_host->m_journal.Write("hears " + s_host->m_party + " " + event->data);
    // One event in five makes the listener act, which may send again from within the dispatch.
    // Only 400 lots in 1000 send directly, so such chains tend to stay short.
    if (s_host->Below(5) == 0) {
        ++s_host->m_listenersRunning;
        s_host->Act();
        --s_host->m_listenersRunning;
    }
}

void Host::OnScript(const std::string& script)
{
    if (script == "wait")
        return KeepExtensionWaiting();
    // From "|a up b|" this takes "a", and the next line takes "up b".
    const std::string id = Between(script, "|", " ");
    m_extensions.OnReport(id, Between(script, id + " ", "|"));
}

void Host::KeepExtensionWaiting()
{
    // A host that is paused answers at once, so that it can come to rest.
    if (!m_isPlaying)
        return;
    m_journal.Write("did keep-an-extension-waiting");
    // Covers the whole nested loop, in which Act may be called and must not terminate the library.
    ++m_callbacksRunning;
    RunNestedLoop();
    --m_callbacksRunning;
}

void Host::OnUnloadedEvent(const HarbexEvent* event, void*)
{
    s_host->m_extensions.OnUnloaded(Between(event->data, "<Id>", "</Id>"));
}

void Host::Dispatch(const char* type, HarbexEventScope scope, const std::string& data) const
{
    const HarbexEvent event{.type = type, .scope = scope, .appId = "TestHost", .data = data.c_str()};
    m_journal.Expect(HarbexDispatchEvent(&event) == 0, "an event was refused");
}

void Host::Reskin()
{
    m_journal.Write("did reskin");
    // Runs from 1 to 100 and then starts again at 1. The size differs from the one before, so
    // FindUnsettled can tell who has not seen the new skin.
    m_skin.baseFontSize = m_skin.baseFontSize % 100 + 1;
    const HarbexStateChangeData change{.event = HarbexReskin, .skinInfo = &m_skin};
    m_journal.Expect(HarbexNotifyStateChange(nullptr, &change) == HarbexErrorCode_success, "a skin was refused");
}

// Otherwise the next action sets up, after the loops and listeners that are running have had a chance to return.
void Host::Cycle()
{
    Terminate();
    if (Below(2) == 0)
        SetUp();
}

// As a dialog of the host's own would.
void Host::RunNestedLoop()
{
    m_journal.Write("did nested-loop");
    QEventLoop loop;
    // Waits up to 199 ms. If the timer fires inside a further nested loop, this loop ends only
    // after that one has returned.
    QTimer::singleShot(int(Below(200)), &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace soak
