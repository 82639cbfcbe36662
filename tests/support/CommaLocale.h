#pragma once

#include "support/Process.h"
#include "support/TestRoot.h"

namespace test {

// Makes a locale with a decimal comma the environment's: setlocale(LC_ALL, "") then chooses it, here and in children.
class CommaLocale {
public:
    CommaLocale() : m_path("LOCPATH", m_folder.Path()), m_name("LC_ALL", "de_DE.UTF-8")
    {
        const Outcome made = RunProgram({"localedef", "-i", "de_DE", "-f", "UTF-8", m_folder / "de_DE.UTF-8"});
        if (made.exitCode != 0)
            throw std::runtime_error("localedef: " + made.output);
    }

private:
    TempFolder m_folder;
    ScopedVariable m_path;
    ScopedVariable m_name;
};

} // namespace test
