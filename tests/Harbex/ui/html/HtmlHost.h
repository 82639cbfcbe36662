#pragma once

#include "platform/Link.h"
#include "support/ExtensionFolder.h"
#include "support/TestHost.h"

#include <map>

namespace test {

// A host whose windows need no display.
class HtmlHost : public TestHost {
public:
    // Installs an engine that never connects, under `folder`. It writes its process id and its arguments into
    // "started" there, as one line.
    static void InstallSilentEngine(const fs::path& folder)
    {
        const fs::path program = folder / "QEXHtmlEngine.app/Contents/MacOS/QEXHtmlEngine";
        WriteFile(program, "#!/bin/sh\necho $$ \"$@\" >> '" + (folder / "started").string() + "'\nexec sleep 1000\n");
        fs::permissions(program, fs::perms::owner_all);
    }

    fs::path EngineFolder() const { return root.SystemServiceFolder() / "html"; }

private:
    ScopedVariable m_platform{"QT_QPA_PLATFORM", "offscreen"};
    ScopedVariable m_runtimeFolder{"XDG_RUNTIME_DIR", root.Path()};
};

// A link without another process: a call goes straight to the handler that is served under its name.
class DirectLink final : public platform::Link {
public:
    bool Register(const std::string&) override { return false; }
    void Admit(pid_t) override {}
    bool Connect(const std::string&) override { return false; }
    void Flush() override {}
    void Invalidate() override { handlers.clear(); }
    void ServeValues(const std::string& method, Handler handler) override { handlers[method] = std::move(handler); }

    platform::LinkValues CallWithValues(const std::string& method, platform::LinkValues arguments) override
    {
        return handlers.at(method)(std::move(arguments));
    }

    std::map<std::string, Handler> handlers;
};

} // namespace test
