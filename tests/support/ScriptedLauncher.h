#pragma once

#include "launcher/Launcher.h"
#include "support/TestRoot.h"

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

// Link the target test_launcher.
namespace test {

// What the library that stands in the launcher's place asks of the test program.
class LauncherScript {
public:
    using Texts = std::vector<std::string>;

    virtual Status_ Call(const char* function, const Texts& arguments) = 0;
    virtual void Free(const char* text) = 0;
    virtual void SetCallback(LauncherEventCallback callback, void* context) = 0;
    virtual void Deliver(const EventData_& event) = 0;

protected:
    ~LauncherScript() = default;
};

// Installs a launcher that records its calls and answers as the test says. The library loads it like any other.
// Unless told otherwise it answers 0 with no text, and hands each dispatched event back.
// It must outlive the library's set-up. Calls go by the name of the C function; "Unload" is the end of the library.
class ScriptedLauncher final : public LauncherScript {
public:
    // A status and its message, or the value and the entity tag of an update check.
    struct Answer {
        int code = 0;
        std::string text;
    };
    // Runs on the thread of the call, and may block it.
    using Script = std::function<Answer(const Texts& arguments)>;

    explicit ScriptedLauncher(const TestRoot& root);
    // Fails the test if the library kept a record that it should have given back.
    ~ScriptedLauncher();

    void On(const std::string& function, Script script);
    void On(const std::string& function, const Answer& answer);

    // The arguments of each call so far.
    std::vector<Texts> Calls(const std::string& function) const;

    // Sends an event from a thread of the launcher, once the library has registered.
    // With a failure, as an event that the launcher could not deliver, saying why.
    void Emit(const std::string& type, const std::string& data, std::optional<std::string> failure = std::nullopt);

private:
    Status_ Call(const char* function, const Texts& arguments) override;
    void Free(const char* text) override;
    void SetCallback(LauncherEventCallback callback, void* context) override;
    void Deliver(const EventData_& event) override;

    mutable std::mutex m_mutex;
    std::map<std::string, Script> m_scripts;
    std::map<std::string, std::vector<Texts>> m_calls;
    std::function<void(EventData_*)> m_callback;
    int m_unfreed = 0;
};

} // namespace test

// Null while there is none.
extern "C" test::LauncherScript* CurrentScriptedLauncher();
