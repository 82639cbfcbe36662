#pragma once

#include "Journal.h"
#include "panels/Quib.h"

#include <Harbex.h>
#include <map>
#include <memory>
#include <vector>

class QMainWindow;

namespace soak {

// What a host does to its extensions, and what it knows of them. An action that does not apply just now does nothing.
class Extensions {
public:
    Extensions(const Journal& journal, QMainWindow& window) : m_journal(journal), m_window(window) {}

    std::vector<std::string> Ids() const;

    void Load(const std::string& id);
    void Unload(const std::string& id);
    void KillEngine(const std::string& id);
    void CloseWindow(const std::string& id);
    void AskToClose(const std::string& id);
    // The extension sends one event in each of the scopes, which are separated by spaces.
    void AskToSend(const std::string& id, const std::string& scopes);

    // These go before and after HarbexTerminate.
    void GiveUpAll();
    void ForgetAll() { m_extensions.clear(); }

    // One that has yet to start, to go or to see this skin, or the empty text.
    std::string FindUnsettled(int fontSize) const;

    void OnRegistered(const std::string& id) { m_extensions[id]; }
    void OnReport(const std::string& id, const std::string& text);
    void OnAskedToClose(const std::string& id);
    void OnUnloaded(const std::string& id);
    QUIBWidgetRef MakePalette(const std::string& id);

private:
    enum class State { Unloaded, Starting, Running, Leaving };

    struct PaletteDisposer {
        void operator()(QUIBWidgetRef palette) const { QUIBPaletteDispose(palette); }
    };

    struct Extension {
        State state = State::Unloaded;
        std::string party;
        int fontSize = 0;
        // The event that tells of an unload comes later, when the extension may be running again.
        int unloadEventsDue = 0;
        std::unique_ptr<std::remove_pointer_t<QUIBWidgetRef>, PaletteDisposer> palette;
    };

    void GiveUp(Extension& extension);
    void Order(const std::string& party, const std::string& order) const;

    const Journal& m_journal;
    QMainWindow& m_window;
    std::map<std::string, Extension> m_extensions;
};

} // namespace soak
