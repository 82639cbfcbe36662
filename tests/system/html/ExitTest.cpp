#include "HostProcess.h"
#include "support/ExtensionFolder.h"
#include "support/SignedPackage.h"
#include "support/Wait.h"

#include <gmock/gmock.h>

namespace test {
namespace {

constexpr Rgb kStageColor = 0x2080c0;

// A host returns from main without HarbexTerminate while an extension shows in each kind of window, has just run a
// script for it and has the pointer over it; and while a page's engine may still be starting.
class CarelessExit : public HostProcess, public testing::WithParamInterface<std::tuple<std::string, std::string>> {
protected:
    bool IsQtHost() const { return std::get<0>(GetParam()) == "Qt"; }
    // Player content on a stage, or else a page in a window of that type.
    bool IsStage() const { return std::get<1>(GetParam()) == "Stage"; }

    void InstallStage(const std::string& id) const
    {
        const ExtensionFields fields{.id = id, .type = "Modeless", .mainPath = "./main.zbn", .size = {{300, 200}}};
        const fs::path folder = InstallExtension(m_root, fields);
        WriteFile(folder / "main.zbn", R"(
            stage.background = "#2080c0";
            extension.addEventListener("test.told", ({ data }) =>
                Harbex.dispatchEvent("test.said", "APPLICATION", "TestHost", extension.id,
                                     Harbex.evalScript(extension.id, data)));
        )");
        SignFolder(folder);
    }

    void Open()
    {
        ASSERT_EQ(Do("load sample"), 0);
        const std::optional<Area> content = m_display.WaitForColor(IsStage() ? kStageColor : kPageColor);
        if (!content)
            FAIL() << "The extension does not show";
        ASSERT_EQ(Do("tell greet"), 0);
        ASSERT_TRUE(Hears(IsStage() ? "said the host ran greet()" : "said the host ran greet"));
        m_display.MoveMouse(content->Center());
    }
};

// Until a page's engine connects, the library's end of the link waits for it in a socket file.
bool HasSocketFile(const fs::path& folder)
{
    return std::ranges::any_of(fs::recursive_directory_iterator(folder),
                               [](const fs::directory_entry& entry) { return !entry.is_directory(); });
}

TEST_P(CarelessExit, EndsWithTheHostsStatusAndLeavesNothingBehind)
{
    if (IsStage())
        InstallStage("sample");
    else
        Install("sample", std::get<1>(GetParam()));
    Install("starting");
    ASSERT_NO_FATAL_FAILURE(Start(IsQtHost() ? Kind::Qt : Kind::PlainC));
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_EQ(Do("load starting"), 0);
    const std::vector<pid_t> processes = DescendantsOf(m_host->Id());
    const size_t logged = Log().size();

    m_host->Send("leave 7\n");
    EXPECT_EQ(Quit(), 7);
    EXPECT_TRUE(WaitUntil([&] { return AreGone(processes); }));
    EXPECT_FALSE(HasSocketFile(SocketFolder()));
    EXPECT_THAT(Log().substr(logged), testing::Not(testing::HasSubstr(" : ERROR ")));
}

INSTANTIATE_TEST_SUITE_P(, CarelessExit,
                         testing::Combine(testing::Values("Qt", "PlainC"),
                                          testing::Values("Panel", "Modeless", "ModalDialog", "Stage")),
                         [](const auto& test) { return std::get<0>(test.param) + "_" + std::get<1>(test.param); });

} // namespace
} // namespace test
