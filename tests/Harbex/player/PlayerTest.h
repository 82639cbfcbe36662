#pragma once

#include "support/ExtensionFolder.h"
#include "support/Palettes.h"
#include "support/ScriptedLauncher.h"
#include "support/Wait.h"

#include <gmock/gmock.h>

namespace test {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// A host that leaves its players to the library. Tests talk to a running extension by asking it to evaluate script.
class PlayerTest : public testing::Test {
protected:
    static constexpr Rgb kStageColor = 0x2080c0;
    static constexpr Rgb kPageColor = 0xc08020;

    PlayerTest();

    // The script runs after lines that paint the stage in kStageColor and define `hear`, which adds to `heard`.
    static fs::path WriteExtension(const fs::path& folder, ExtensionFields fields, const std::string& script = "");
    // Signed, and titled by its id.
    fs::path Install(const ExtensionFields& fields, const std::string& script = "");
    // A signed HTML extension in kPageColor.
    void InstallPage(const std::string& id);

    // Sets the library up and loads these.
    void Start(const std::vector<std::string>& ids = {});

    // The value of the expression, as JSON unless it is a string; or the error that it throws.
    std::string Ask(const std::string& id, const std::string& expression);
    // Waits until the expression has that value.
    testing::AssertionResult Becomes(const std::string& id, const std::string& expression, const std::string& value);

    static void Dispatch(const std::string& type, const std::string& data, const char* extensionId = nullptr);
    bool IsLoaded(const std::string& id) const { return host.Record(id) && host.Record(id)->loaded; }
    [[nodiscard]] bool WaitForUnload(const std::string& id) const;

    Display display;
    Palettes palettes;
    std::optional<ScriptedLauncher> launcher;
    TestHost host;
};

} // namespace test
