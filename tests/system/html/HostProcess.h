#pragma once

#include "support/CommaLocale.h"
#include "support/Display.h"
#include "support/ProcessTree.h"

#include <gtest/gtest.h>
#include <memory>

namespace test {

// Runs WindowHost against the built library and engine, on a display of its own.
class HostProcess : public testing::Test {
protected:
    static constexpr Rgb kPageColor = 0x0000ff;

    enum class Kind {
        Qt,
        // No QApplication, a decimal comma, and a user who is not root.
        PlainC,
    };

    void TearDown() override;

    // Installs page.html, 300 by 200, as a signed extension whose window has its id for a title.
    fs::path Install(const std::string& id, const std::string& type = "Modeless") const;
    void Start(Kind kind);
    // Ends the host as a user would, and answers its exit code.
    int Quit() { return m_host->Wait(); }

    // Sends a command and answers its result.
    int Do(const std::string& command);
    // Waits for a line of the host's output that is later than the last one heard.
    [[nodiscard]] bool Hears(const std::string& text);
    [[nodiscard]] bool HearsUnloaded(const std::string& id);

    std::vector<pid_t> Engines() const { return ChildrenOf(m_host->Id()); }
    std::string Log() const { return ReadFile(m_root.LogFolder() / "vora4-TestHost.log"); }
    fs::path SocketFolder() const { return m_root.Home() / "run"; }

    TestRoot m_root;
    Display m_display;
    std::unique_ptr<Process> m_host;

private:
    Arguments AsOrdinaryUser(const fs::path& program) const;

    std::optional<CommaLocale> m_locale;
    size_t m_heard = 0;
};

} // namespace test
