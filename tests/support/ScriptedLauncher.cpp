#include "support/ScriptedLauncher.h"

#include "support/Wait.h"

#include <atomic>
#include <cstring>
#include <gtest/gtest.h>
#include <thread>

namespace test {
namespace {

std::atomic<ScriptedLauncher*> s_current;

} // namespace

ScriptedLauncher::ScriptedLauncher(const TestRoot& root)
{
    const fs::path folder = root.SystemServiceFolder() / "lib";
    // This may be a link to the staged launcher, which must not be overwritten.
    fs::remove(folder);
    fs::create_directories(folder);
    fs::create_symlink(SCRIPTED_LAUNCHER, folder / "ServiceManager-Launcher.dylib");
    s_current = this;
}

ScriptedLauncher::~ScriptedLauncher()
{
    s_current = nullptr;
    const std::lock_guard lock(m_mutex);
    EXPECT_EQ(m_unfreed, 0) << "records of the launcher were not given back";
}

void ScriptedLauncher::On(const std::string& function, Script script)
{
    const std::lock_guard lock(m_mutex);
    m_scripts[function] = std::move(script);
}

void ScriptedLauncher::On(const std::string& function, const Answer& answer)
{
    On(function, [answer](const Texts&) { return answer; });
}

std::vector<ScriptedLauncher::Texts> ScriptedLauncher::Calls(const std::string& function) const
{
    const std::lock_guard lock(m_mutex);
    return m_calls.contains(function) ? m_calls.at(function) : std::vector<Texts>();
}

void ScriptedLauncher::Emit(const std::string& type, const std::string& data, std::optional<std::string> failure)
{
    // The lock is taken anew for each look, so SetCallback can get in between.
    ASSERT_TRUE(WaitUntil([this] {
        const std::lock_guard lock(m_mutex);
        return m_callback != nullptr;
    }));
    // The event only borrows these texts, which is enough because Deliver returns after the
    // callback has finished.
    Deliver({.type = type.c_str(),
             .data = data.c_str(),
             .statusMessage = failure ? failure->c_str() : nullptr,
             .failed = failure.has_value()});
}

Status_ ScriptedLauncher::Call(const char* function, const Texts& arguments)
{
    std::unique_lock lock(m_mutex);
    m_calls[function].push_back(arguments);
    // Running a copy without the lock lets a script block, or call On and Calls, without a
    // deadlock.
    const Script script = m_scripts[function];
    lock.unlock();

    const Answer answer = script ? script(arguments) : Answer();
    // An answer without text has no message to free, so it is not counted.
    if (answer.text.empty())
        return {answer.code};
    lock.lock();
    ++m_unfreed;
    return {answer.code, strdup(answer.text.c_str())};
}

void ScriptedLauncher::Free(const char* text)
{
    const std::lock_guard lock(m_mutex);
    m_unfreed -= text != nullptr;
    std::free(const_cast<char*>(text));
}

void ScriptedLauncher::SetCallback(LauncherEventCallback callback, void* context)
{
    const std::lock_guard lock(m_mutex);
    // Binding a null callback would still give a function that is not empty, so null has to leave
    // m_callback cleared.
    m_callback = nullptr;
    if (callback)
        m_callback = std::bind_front(callback, context);
}

void ScriptedLauncher::Deliver(const EventData_& event)
{
    std::unique_lock lock(m_mutex);
    const auto callback = m_callback;
    if (!callback)
        return;
    // Counted before the thread starts, since the callback may free the record at once. Type and
    // record count as one, as FreeEventData passes only the type to Free.
    ++m_unfreed;
    lock.unlock();

    // The library may keep the record until it has delivered the event, as it does the real launcher's.
    auto* record = new EventData_(event);
    record->type = strdup(event.type);
    // The other texts of the record still belong to the sender, and the join keeps them valid
    // during the callback.
    std::thread(callback, record).join();
}

} // namespace test

test::LauncherScript* CurrentScriptedLauncher()
{
    return test::s_current;
}
