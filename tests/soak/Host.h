#pragma once

#include "Extensions.h"

#include <random>

namespace soak {

// A host that acts at random. There is one in a process.
class Host {
public:
    // A host that never terminates shows what piles up during one set-up; one that does shows what outlasts it.
    enum class Kind { Steady, Cycling };

    Host(Kind kind, unsigned seed, const Journal& journal, QMainWindow& window);

    // Does nothing when the library is set up already.
    void SetUp();
    void Terminate();

    void Play();
    void Pause();
    void Act();

    void LoadAll();
    void UnloadAll();
    void Send(HarbexEventScope scope);

    // What has yet to happen before nothing is under way, or the empty text.
    std::string FindUnsettled() const { return m_extensions.FindUnsettled(m_skin.baseFontSize); }

private:
    static HarbexHostData MakeHostData();
    static void OnNumberedEvent(const HarbexEvent* event, void*);
    static void OnUnloadedEvent(const HarbexEvent* event, void*);

    size_t Below(size_t limit) { return m_random() % limit; }
    void Dispatch(const char* type, HarbexEventScope scope, const std::string& data) const;
    void OnScript(const std::string& script);
    void KeepExtensionWaiting();
    void Reskin();
    void Cycle();
    void RunNestedLoop();

    static inline Host* s_host = nullptr;

    const Kind m_kind;
    const Journal& m_journal;
    Extensions m_extensions;
    std::mt19937 m_random;
    HarbexUIColor m_color{.type = HarbexColorType_RGB};
    HarbexSkinInfo m_skin{12, "Sans", &m_color, &m_color};
    // Empty while the library is not set up.
    std::string m_party;
    int m_setUps = 0;
    int m_eventsSent = 0;
    int m_listenersRunning = 0;
    // The library may not be terminated from inside a callback.
    int m_callbacksRunning = 0;
    bool m_isPlaying = false;
};

} // namespace soak
