/*
 * Carries out what the host does to its extensions and holds the library to what should follow.
 * Load, Unload and the ways of closing send orders out; OnReport, OnAskedToClose and OnUnloaded
 * take the answers, move the state on and tell the journal when an answer does not fit the state.
 * An extension goes from Unloaded through Starting to Running, and GiveUp makes it Leaving before
 * anything that may end it. An id has to be registered first, as looking up an unknown one throws.
 */
#include "Extensions.h"

#include "support/Files.h"
#include "support/ProcessTree.h"

#include <QApplication>
#include <QMainWindow>
#include <csignal>

namespace soak {

std::vector<std::string> Extensions::Ids() const
{
    std::vector<std::string> ids;
    for (const auto& [id, extension] : m_extensions)
        ids.push_back(id);
    return ids;
}

// One that is leaving might be brought forward or started anew, and nothing would tell which.
void Extensions::Load(const std::string& id)
{
    State& state = m_extensions.at(id).state;
    if (state == State::Leaving)
        return;
    m_journal.Write((state == State::Unloaded ? "did load " : "did activate ") + id);
    // Set before the call, so that a report that arrives during it does not seem to come from an
    // unloaded extension. One that is starting or running keeps its state.
    if (state == State::Unloaded)
        state = State::Starting;
    const HarbexErrorCode result = HarbexLoadExtension(id.c_str());
    m_journal.Expect(result == HarbexErrorCode_success, "loading " + id + " gave " + std::to_string(result));
}

void Extensions::Unload(const std::string& id)
{
    Extension& extension = m_extensions.at(id);
    if (extension.state == State::Unloaded)
        return;
    m_journal.Write("did unload " + id);
    // Read before GiveUp, which makes anything loaded Leaving. Only an extension that was leaving
    // already may be gone by now, and only then is a failure accepted; OnUnloaded settles the
    // state later.
    const bool mayHaveGone = extension.state == State::Leaving;
    GiveUp(extension);
    if (HarbexUnloadExtension(id.c_str()) != HarbexErrorCode_success) {
        m_journal.Expect(mayHaveGone, "unloading " + id + " failed");
        return;
    }
    // Keeps the late event from hitting a newer run. After Unload and Load the count is 1 and the
    // state Starting; the event then lowers the count to 0 and leaves the state alone.
    ++extension.unloadEventsDue;
    extension.state = State::Unloaded;
    extension.palette.reset();
}

void Extensions::KillEngine(const std::string& id)
{
    for (const pid_t engine : test::ChildrenOf(getpid())) {
        // The arguments are separated by null bytes, which a std::string search passes over.
        if (test::ReadFile("/proc/" + std::to_string(engine) + "/cmdline").find(id) == std::string::npos)
            continue;
        m_journal.Write("did kill-engine " + id);
        // The journal has to say "down" before the process can vanish.
        GiveUp(m_extensions.at(id));
        kill(engine, SIGKILL);
    }
}

void Extensions::CloseWindow(const std::string& id)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    const auto found = std::ranges::find_if(
        windows, [&](QWidget* window) { return window->isVisible() && window->windowTitle() == id.c_str(); });
    if (found == windows.end())
        return;
    m_journal.Write("did close-window " + id);
    // Closing may call back at once, and OnAskedToClose expects to find Leaving.
    GiveUp(m_extensions.at(id));
    (*found)->close();
}

void Extensions::AskToClose(const std::string& id)
{
    Extension& extension = m_extensions.at(id);
    if (extension.state != State::Running)
        return;
    m_journal.Write("did close-from-inside " + id);
    Order(extension.party, "close");
    GiveUp(extension);
}

void Extensions::AskToSend(const std::string& id, const std::string& scopes)
{
    if (const Extension& extension = m_extensions.at(id); extension.state == State::Running)
        Order(extension.party, scopes);
}

void Extensions::GiveUpAll()
{
    for (auto& [id, extension] : m_extensions)
        GiveUp(extension);
}

std::string Extensions::FindUnsettled(int fontSize) const
{
    for (const auto& [id, extension] : m_extensions) {
        if (extension.state == State::Starting)
            return id + " to start";
        // An extension that runs again is still unsettled while the event of its last unload is
        // due.
        if (extension.state == State::Leaving || extension.unloadEventsDue > 0)
            return id + " to be reported as unloaded";
        if (extension.state == State::Running && extension.fontSize != fontSize)
            return id + " to see the skin";
    }
    return "";
}

void Extensions::OnReport(const std::string& id, const std::string& text)
{
    Extension& extension = m_extensions.at(id);
    m_journal.Expect(extension.state != State::Unloaded, id + " is unloaded, but says: " + text);
    // "skin 12" leaves "12". Without a space, npos + 1 is 0 and the whole text stays.
    const std::string argument = text.substr(text.find(' ') + 1);
    if (text.starts_with("skin ")) {
        extension.fontSize = std::stoi(argument);
    } else if (!text.starts_with("up ")) {
        m_journal.Write(text);
    } else if (extension.state != State::Leaving) {
        // A late "up" from one that is leaving is dropped before this point, since it would make
        // the extension Running again after its end was ordered.
        m_journal.Expect(extension.state == State::Starting, id + " has started twice");
        extension.state = State::Running;
        extension.party = argument;
        m_journal.Write(text);
    }
}

void Extensions::OnAskedToClose(const std::string& id)
{
    m_journal.Expect(m_extensions.at(id).state == State::Leaving, id + " is to be closed for no reason");
    Unload(id);
}

void Extensions::OnUnloaded(const std::string& id)
{
    Extension& extension = m_extensions.at(id);
    // Unload has already set the state for this event, and by now it may belong to a newer run.
    if (extension.unloadEventsDue > 0) {
        --extension.unloadEventsDue;
        return;
    }
    m_journal.Expect(extension.state == State::Leaving, id + " was unloaded for no reason");
    extension.state = State::Unloaded;
    extension.palette.reset();
}

QUIBWidgetRef Extensions::MakePalette(const std::string& id)
{
    QUIBWidgetRef palette = nullptr;
    QUIBPaletteCreate(&m_window, id.c_str(), &palette);
    // The map owns the palette and disposes of any earlier one here. The returned pointer is good
    // until the extension is unloaded, forgotten or given another palette.
    m_extensions.at(id).palette.reset(palette);
    return palette;
}

void Extensions::GiveUp(Extension& extension)
{
    // Only a running extension has said "up", so only that one gets a "down". A second call finds
    // Leaving and writes nothing.
    if (extension.state == State::Running)
        m_journal.Write("down " + extension.party);
    if (extension.state != State::Unloaded)
        extension.state = State::Leaving;
}

void Extensions::Order(const std::string& party, const std::string& order) const
{
    // The event holds bare pointers, so this text has to live until the dispatch returns.
    const std::string type = "soak.order." + party;
    const HarbexEvent event{.type = type.c_str(), .scope = HarbexEventScope_Application, .data = order.c_str()};
    m_journal.Expect(HarbexDispatchEvent(&event) == 0, "an order was refused");
}

} // namespace soak
