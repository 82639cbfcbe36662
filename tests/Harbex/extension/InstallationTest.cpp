/*
 * Checks how stage managers are chosen from manifests in the system and user service folders, and
 * what the installation report says about host, player, stage managers and extension manifests.
 * The tests lay out files, links and permissions under the test root, start the library and
 * compare the answers and the logged errors. Files have to be in place before the step that reads
 * them, as a stage manager once found is kept, while each report is written anew.
 */
#include "ExtensionTest.h"

#include "commands/CmdDumpInstallationInfo.h"
#include "core/HarbexException.h"
#include "support/ChildProcess.h"
#include "support/Wait.h"
#include "ui/stagemanager/IStageManagerRegistry.h"

#include <sys/stat.h>

namespace vora::extension::tests {
namespace {

using stagemanager::IStageManagerRegistry;

// The defaults name the two files that InstallStageManagers creates, so a test passes paths only
// to have an entry rejected.
std::string StageManager(const std::string& version, const std::string& release = "./release.zbn",
                         const std::string& debug = "./debug.zbn")
{
    return "<StageManager StageManagerVersion='" + version + "'><Release>" + release + "</Release><Debug>" + debug +
           "</Debug></StageManager>";
}

fs::path InstallStageManagers(const fs::path& serviceFolder, const std::string& elements)
{
    fs::path folder = serviceFolder / "StageManager";
    test::WriteFile(folder / "StageManagerManifest.xml",
                    "<StageManagerManifest>" + elements + "</StageManagerManifest>");
    // The files may be empty but must exist, since an entry whose path does not exist is skipped.
    test::WriteFile(folder / "release.zbn", "");
    test::WriteFile(folder / "debug.zbn", "");
    return folder;
}

using StageManagerRegistryTest = ExtensionTest;

TEST_F(StageManagerRegistryTest, UsesTheFirstOfTheHighestVersionsAndSkipsBadEntries)
{
    // Only 1.0.0 and 1.0.1 are valid here. The entries with version 9 fail in turn on a release
    // path without "./", a debug file that does not exist and an empty debug path, and "9." is no
    // version. Were one of them let through, it would win as the highest.
    const fs::path system = InstallStageManagers(
        m_host.root.SystemServiceFolder(),
        StageManager("1.0.0") + StageManager("9", "release.zbn") + StageManager("9", "./release.zbn", "./none") +
            StageManager("9", "./release.zbn", "") + StageManager("9.") + StageManager("1.0.1"));
    InstallStageManagers(m_host.root.UserServiceFolder(), StageManager("1.0.1") + StageManager("0.9"));
    Start();
    auto* registry = m_host.Get<IStageManagerRegistry>();
    // Both folders offer 1.0.1, and the system's wins because it is read first. The "./" of the
    // manifest is gone from the joined path.
    EXPECT_EQ(Text(registry->GetStageManagerBundle()), "StageManagerBundle with Version (1.0.1), ReleasePath (" +
                                                           system.string() + "/release.zbn), DebugPath (" +
                                                           system.string() + "/debug.zbn)");
    // Two valid entries from each folder; the second 1.0.1 is counted as well.
    EXPECT_EQ(registry->GetStageManagerBundles()->Count(), 4);
    // The errors come in the order of the entries. An empty Debug element reads as null, hence
    // "(null)".
    EXPECT_THAT(m_host.Errors(), ElementsAre(HasSubstr("The relative release path is invalid: release.zbn"),
                                             HasSubstr("The debug path does not exist: " + system.string() + "/none"),
                                             HasSubstr("The relative debug path is invalid: (null)"),
                                             HasSubstr("Invalid version declaration '9.'")));
}

TEST_F(StageManagerRegistryTest, LooksAgainUntilItHasFoundOne)
{
    InstallStageManagers(m_host.root.SystemServiceFolder(), "<unclosed>");
    Start();
    auto* registry = m_host.Get<IStageManagerRegistry>();
    EXPECT_THROWS(registry->GetStageManagerBundles(), HarbexException,
                  HasSubstr("Cannot find a valid StageManagerBundle"));
    EXPECT_THAT(m_host.Errors(), Contains(testing::EndsWith("StageManagerManifest.xml is invalid")));

    // The failure above was not kept, so the first round finds version 2. That result is kept: the
    // second round puts 3 in the manifest and still gets 2.
    for (const char* installed : {"2", "3"}) {
        InstallStageManagers(m_host.root.UserServiceFolder(), StageManager(installed));
        EXPECT_EQ(registry->GetStageManagerBundle()->GetVersion()->GetMajor(), 2);
    }
}

class ReportTest : public ExtensionTest {
protected:
    std::string Report()
    {
        EXPECT_EQ(HarbexDumpInstallationInfo(m_path), HarbexErrorCode_success);
        return test::ReadFile(m_path);
    }

    // Runs while the fixture is constructed, after m_host in the base class, so the manifest is
    // there before a test calls Start.
    const std::string m_stageManagers =
        InstallStageManagers(m_host.root.UserServiceFolder(), StageManager("1") + StageManager("2"));
    const std::string m_separator = "\n" + std::string(60, '=') + "\n";
    // The dump call fills in the path of the file it wrote, which Report then reads.
    char m_path[HARBEX_DUMP_PATH_SIZE]{};
};

TEST_F(ReportTest, HasItsSectionsInOrderAndReplacesTheLastOne)
{
    Install({.id = "a"});
    Start();
    const std::string movies = "\n \tRelease ZBN Path:" + m_stageManagers +
                               "/release.zbn\n \tDebug ZBN Path:" + m_stageManagers + "/debug.zbn\n \tActive:";
    // Versions are written in full, "1" as 1.0.0, and only the highest stage manager is active.
    // The system path ends in a slash, the user path does not.
    const std::string sections =
        "Host environment:\n \tName:TestHost\n \tID:TestHost\n \tVersion:12.3.4\n \tLocale:en_US\n \tUI Locale:en_US\n"
        " \tHarbex Version:4.0.2.35\n \tRequired YOLE Version:\n \tQEX Runtime Version:4.0.0\n \tQEX System Path:" +
        m_host.root.SystemServiceFolder().string() + "/\n \tQEX User Path:" + m_host.root.UserServiceFolder().string() +
        "\n \tPlayerDebuggerMode:0" + m_separator + "YOLE Information:\n \tNot installed" + m_separator +
        "Harbex Version Information:\n \tMajor Version:4\n \tMinor Version:0\n \tPatch Version:2\n \tAPI Version:4" +
        m_separator + "StageManager Information:\n \tVersion:1.0.0" + movies + "No\n\tVersion:2.0.0" + movies +
        "Yes\n" + m_separator;
    EXPECT_EQ(Report(), sections + test::ManifestText({.id = "a"}) + "\n\n");
    EXPECT_EQ(m_path, m_host.root.LogFolder() / "vora4-TestHost-dump.log");

    fs::remove_all(Extensions());
    // Comparing the whole text shows that the former report was replaced and not appended to. With
    // no manifest left, only the closing line break follows the last separator.
    EXPECT_EQ(Report(), sections + "\n");
}

TEST_F(ReportTest, FindsManifestsAtAnyDepthAndOnceDespiteCyclesOfLinks)
{
    test::WriteFile(m_host.root.SystemServiceFolder() / "extensions/s/vora/manifest.xml", "system");
    test::WriteFile(Extensions() / "a/deep/er/VORA/manifest.xml", "deep");
    // A manifest counts only directly inside a folder named vora, in upper or lower case, while
    // its own name must match exactly. Anything below a locale folder is passed over.
    for (const char* ignored : {"a/manifest.xml", "a/vora/manifest.XML", "a/locale/x/vora/manifest.xml"})
        test::WriteFile(Extensions() / ignored, "ignored");
    // The byte 0xff never occurs in UTF-8, so this manifest cannot be read as text: it is logged
    // and left out.
    test::WriteFile(Extensions() / "b/vora/manifest.xml", "\xff");
    // "up" leads back to the extensions folder and "here" to its own folder, so following links
    // blindly would never end. "alias" offers the deep manifest a second time, and "itself" cannot
    // be resolved at all.
    fs::create_directory_symlink("../..", Extensions() / "a/deep/up");
    fs::create_directory_symlink(".", Extensions() / "a/deep/here");
    fs::create_directory_symlink("VORA", Extensions() / "a/deep/er/alias");
    fs::create_symlink("itself", Extensions() / "a/deep/itself");
    Start();
    EXPECT_THAT(Report(), testing::EndsWith(m_separator + "system\ndeep\n\n"));
    EXPECT_THAT(m_host.Errors(), Contains(StartsWith("Error reading extension manifest file: ")));
}

TEST_F(ReportTest, StaysInItsFolderAndSaysWhenItCouldNotBeWritten)
{
    m_host.data.appName = "x/../../Host";
    Start();
    auto* command = commands::CmdDumpInstallationInfo::Command(m_host.Context());
    EXPECT_EQ(command->Execute(), HarbexErrorCode_success);
    // Each slash of the name becomes an underscore. The dots may stay, because without slashes
    // they no longer name a parent folder.
    const fs::path file = m_host.root.LogFolder() / "vora4-x_.._.._Host-dump.log";
    EXPECT_EQ(Text(command->GetDumpPath()), file);

    ASSERT_TRUE(fs::remove(file));
    // This device can be opened, but every write to it fails as if the disk were full.
    fs::create_symlink("/dev/full", file);
    EXPECT_EQ(HarbexDumpInstallationInfo(m_path), HarbexErrorCode_systemError);
    ASSERT_TRUE(fs::remove(file));
    // Opening a pipe for writing normally blocks until a reader comes, so the dump has to fail
    // here instead of hanging. The link must be gone first, as mkfifo refuses an existing name.
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    HarbexErrorCode result{};
    EXPECT_TRUE(test::EndsWithoutWaitingFor(file, [&] { result = HarbexDumpInstallationInfo(m_path); }));
    EXPECT_EQ(result, HarbexErrorCode_systemError);
    EXPECT_THAT(m_host.Errors(), ElementsAre(StartsWith("Error dumping installation information file: "),
                                             StartsWith("Error dumping installation information file: ")));
}

TEST_F(ReportTest, LeavesOutWhatMayNotBeReadAndFailsWhenItsFolderMayNotBeWritten)
{
    Install({.id = "a"});
    const fs::path unreadable = Install({.id = "b"}) / "vora/manifest.xml";
    for (const fs::path& path : {unreadable, Install({.id = "shut"})})
        fs::permissions(path, fs::perms::none);
    // Permissions do not hold back the superuser, so everything that should be refused has to run
    // as an ordinary user.
    test::AsOrdinaryUser(m_host.root.Path(), [&] {
        Start();
        EXPECT_THAT(Report(), testing::EndsWith(m_separator + test::ManifestText({.id = "a"}) + "\n\n"));
        EXPECT_THAT(m_host.Errors(),
                    testing::IsSupersetOf({"Error reading extension manifest file: " + unreadable.string(),
                                           "Error retrieving extension manifest files in directory: " +
                                               (Extensions() / "shut").string()}));

        // An existing file could still be rewritten in a folder without write permission. Removing
        // it forces the dump to create one, which fails with 13, EACCES.
        fs::remove(m_path);
        fs::permissions(m_host.root.LogFolder(), fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_EQ(HarbexDumpInstallationInfo(m_path), HarbexErrorCode_systemError);
        EXPECT_THAT(m_host.Errors().back(), testing::AllOf(StartsWith("Error dumping installation information file: "),
                                                           testing::EndsWith("<13: Permission denied>")));
    });
}

TEST_F(ReportTest, UnpacksThePlayersVersion)
{
    m_host.root.Install("player");
    Start();
    // The text stops before the value of the last line, so either kind of build passes.
    EXPECT_THAT(Report(),
                HasSubstr("YOLE Information:\n \tMajor Version:1\n \tMinor Version:0\n \tEngineering Version:0\n"
                          " \tIs Debug Build:"));
}

} // namespace
} // namespace vora::extension::tests
