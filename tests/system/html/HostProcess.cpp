/*
 * Starts a host program and drives it by text: commands go to its input, and answers and events
 * are found in its growing output. Start has to come before Do, Hears and Quit, since there is no
 * process until then. Do searches from where the output ended when it sent the command, while
 * Hears keeps a mark of its own, so neither uses up what the other looks for.
 */
#include "HostProcess.h"

#include "support/ExtensionFolder.h"
#include "support/SignedPackage.h"
#include "support/Wait.h"

#include <array>
#include <iostream>
#include <unistd.h>

namespace test {
namespace {

const std::string kNobody = "65534";
// What the host needs of the installation, for pages and for player content.
constexpr std::array kEntries{"lib", "html", "player", "StageManager"};

} // namespace

void HostProcess::TearDown()
{
    // A test can fail before Start, when there is no host to ask.
    if (HasFailure() && m_host)
        std::cerr << "The host's output:\n" << m_host->Output() << "Its log:\n" << Log();
}

fs::path HostProcess::Install(const std::string& id, const std::string& type) const
{
    fs::path folder = InstallExtension(m_root, {.id = id, .type = type, .size = {{300, 200}}, .menu = id});
    fs::copy_file(SourceFolder() / "tests/system/html/page.html", folder / "index.html");
    // Signing comes last, so that the signature covers the page just copied.
    SignFolder(folder);
    return folder;
}

void HostProcess::Start(Kind kind)
{
    for (const char* entry : kEntries)
        m_root.Install(entry);
    fs::create_directory(SocketFolder());
    fs::permissions(SocketFolder(), fs::perms::owner_all);
    const ScopedVariable runtimeFolder("XDG_RUNTIME_DIR", SocketFolder());

    if (kind == Kind::Qt) {
        m_host = std::make_unique<Process>(Arguments{QT_HOST});
    } else {
        m_locale.emplace();
        // AsOrdinaryUser reads LOCPATH, so the locale above has to be in place first. Only root
        // needs to change user here; anyone else starts the host directly.
        m_host = std::make_unique<Process>(geteuid() == 0 ? AsOrdinaryUser(C_HOST) : Arguments{C_HOST});
    }
    // The decimal mark shows that the host is up and which locale it runs in.
    ASSERT_TRUE(Hears(kind == Kind::Qt ? "one half is 0.5" : "one half is 0,5"));
}

// That user may not be able to enter the build folder, so all that the host needs is copied into the root.
Arguments HostProcess::AsOrdinaryUser(const fs::path& program) const
{
    const fs::path copies = m_root.Path() / "copies";
    fs::create_directory(copies);
    for (const std::string& file : Arguments{program, HARBEX_LIBRARY, PANELS_LIBRARY, std::getenv("LOCPATH")})
        fs::copy(file, copies, fs::copy_options::recursive);
    for (const char* entry : kEntries) {
        const fs::path link = m_root.SystemServiceFolder() / entry;
        // The target has to be resolved before the link is removed, because the copy then takes
        // the link's place.
        const fs::path target = fs::canonical(link);
        fs::remove(link);
        fs::copy(target, link, fs::copy_options::recursive);
    }
    // After the last copy, so that the files just made by root change owner too.
    RunProgram({"chown", "-R", kNobody, m_root.Path()});
    return {"setpriv",
            "--reuid=" + kNobody,
            "--regid=" + kNobody,
            "--clear-groups",
            "--pdeathsig=keep",
            "env",
            "--chdir=/",
            "HOME=" + m_root.Home().string(),
            "XDG_CACHE_HOME=" + m_root.Home().string(),
            "LOCPATH=" + copies.string(),
            "LD_LIBRARY_PATH=" + copies.string(),
            copies / program.filename()};
}

int HostProcess::Do(const std::string& command)
{
    const size_t start = m_host->Output().size();
    m_host->Send(command + "\n");
    size_t found = std::string::npos;
    const bool isAnswered = WaitUntil([&] {
        found = m_host->Output().find(command + ": ", start);
        return found != std::string::npos || m_host->HasEnded();
    });
    // For "load sample: 0" the number starts 11 + 2 characters after the match. A timeout or an
    // ended host gives -1.
    return isAnswered && !m_host->HasEnded() ? std::stoi(m_host->Output().substr(found + command.size() + 2)) : -1;
}

bool HostProcess::Hears(const std::string& text)
{
    return WaitUntil([&] {
        const size_t found = m_host->Output().find(text + "\n", m_heard);
        // The mark moves past the text, so anything printed before it can no longer be heard.
        // Calls have to follow the order of the output.
        if (found != std::string::npos)
            m_heard = found + text.size();
        return found != std::string::npos;
    });
}

bool HostProcess::HearsUnloaded(const std::string& id)
{
    return Hears("unloaded <ExtensionUnloadedEvent><Id>" + id + "</Id></ExtensionUnloadedEvent>");
}

} // namespace test
