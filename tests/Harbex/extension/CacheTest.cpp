/*
 * Checks the cache that lets a start skip reading unchanged manifests. The tests install
 * extensions, start the library, change manifests, texts, host data or the cache file, then start
 * again and compare what reached the host. A start from the cache must give the same result as a
 * cold one, and any change that matters must cause a new reading. A cache that is damaged,
 * unreadable or replaced by something else may cost a logged error but never the setup.
 */
#include "ExtensionTest.h"

#include "support/ChildProcess.h"
#include "support/Wait.h"

#include <endian.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vora::extension::tests {
namespace {

using CacheTest = ExtensionTest;

constexpr const char* kIcons = "<Icon Type='Normal'>./n</Icon><Icon Type='Disabled'>./d</Icon>"
                               "<Icon Type='RollOver'>./r</Icon><Icon Type='DarkNormal'>./dn</Icon>"
                               "<Icon Type='DarkRollOver'>./dr</Icon>";

// Fills nearly every field with something other than the default, so a value that the cache loses
// or mixes up shows in the comparison.
const ExtensionFields kEverything{.id = "four",
                                  .mainPath = "./Page.HTM",
                                  .size = {{300, 200}},
                                  .minSize = {{30, 20}},
                                  .maxSize = {{3000, 2000}},
                                  .menu = "Zebra",
                                  .scriptPath = "./host.js",
                                  .scriptEngine = "engine",
                                  .autoVisible = "false",
                                  .startOn = {"start"},
                                  .extensionData = "<x/>",
                                  .icons = kIcons,
                                  .bundleVersion = "1.2.3.beta"};

// Puts a record into one line that is easy to compare. A missing geometry or path becomes "-", and
// the extension's folder is cut off the paths, so "./n" in the manifest appears as "n".
std::string Summary(const HarbexExtensionData& data, const std::string& folder)
{
    std::string text = ToUTF8(IKZString::Format("'%s' player %d, window %d, show %d", data.extensionName,
                                                data.inPlayerType, data.windowType, data.showWindowOnCreate));
    for (const HarbexExtensionGeometry* size : {data.defaultGeometry, data.minSize, data.maxSize})
        text += size ? " " + std::to_string(size->width) + "x" + std::to_string(size->height) : " -";
    // Each path is made into a std::string, which must not be built from null, so a missing icon
    // has to arrive as an empty text.
    for (const std::string path : {data.mainUTF8Path, data.iconPathNormal, data.iconPathRollOver, data.iconPathDisable,
                                   data.iconPathDarkNormal, data.iconPathDarkRollOver})
        text += path.empty() ? " -" : " " + Replaced(path, folder + "/", "");
    return text;
}

TEST_F(CacheTest, TheHostGetsTheSameRecordsAndMenusFromAColdStartAndFromTheCache)
{
    const fs::path system = m_host.root.SystemServiceFolder() / "extensions";
    Install(kEverything);
    // Has the same icons as "two" below but a manifest of version 3.0, and all five of them reach
    // the host.
    Install({.id = "three",
             .type = "Tooltip",
             .mainPath = "./a.zbn",
             .menu = "Ant",
             .icons = kIcons,
             .manifestVersion = "3.0"});
    // With manifest version 2.0 the two dark icons are left out, as the "- -" at the end of its
    // expected line shows. That is why "/unchecked" does no harm here.
    Install({.id = "two",
             .type = "Custom",
             .mainPath = "./a.html5",
             .menu = "Help",
             .menuPlacement = "Elsewhere",
             .icons = Replaced(kIcons, "./dn", "/unchecked"),
             .manifestVersion = "2.0"});
    // Lives in the system's folder and has no menu, so the host gets an empty name for it, while
    // the library's own record takes the id as its name.
    test::WriteManifest(system / "hidden", {.id = "hidden", .type = "ModalDialog"});
    // Claims the bundle id "four" as well, and must not appear among the records.
    test::WriteManifest(system / "older", {.id = "older", .bundleId = "four"});

    std::map<std::string, std::string> records;
    std::map<std::string, Texts> menus;
    m_host.onRegisterExtension = [&](const std::string& id, const char* type, HarbexExtensionData* data) {
        EXPECT_STREQ(type, "Trusted");
        EXPECT_EQ(data->extensionId, id);
        records[id] = Summary(*data, (id == "hidden" ? system : Extensions()) / id);
        return HarbexErrorCode_success;
    };
    m_host.onSetMenu = [&](const char*, const char* position, HarbexMenuItem* item) {
        // The items of a menu form a linked list. A null position stands for the menu without a
        // placement and is filed under "default".
        for (; item; item = item->next)
            menus[position ? position : "default"].push_back(item->nameUtf8 + std::string(">") + item->extensionId);
        return HarbexErrorCode_success;
    };

    // The first round finds no cache and writes one, the second reads it. The log text proves
    // which way each round went, since the records are meant to be equal.
    for (const char* source : {"No cached ExtensionManifest found", "ExtensionManifest in cache is still the same"}) {
        records.clear();
        menus.clear();
        Start();
        EXPECT_EQ(records,
                  (decltype(records){
                      {"four", "'Zebra' player 2, window 1, show 0 300x200 30x20 3000x2000 Page.HTM n r d dn dr"},
                      {"three", "'Ant' player 1, window 8, show 1 - - - a.zbn n r d dn dr"},
                      {"two", "'Help' player 1, window 16, show 1 - - - a.html5 n r d - -"},
                      {"hidden", "'' player 2, window 2, show 1 - - - index.html - - - - -"}}));
        // Within a menu the items are sorted by name, not by the order of installation: "Ant" was
        // installed after "Zebra".
        EXPECT_EQ(menus, (decltype(menus){{"default", {"Ant>three", "Zebra>four"}}, {"Elsewhere", {"Help>two"}}}));
        const Service* four = m_host.Record("four");
        EXPECT_EQ(four->scriptPath, Extensions() / "four/host.js");
        EXPECT_EQ(four->engineId, "engine");
        // The manifest's data arrives wrapped in an ExtensionData element.
        EXPECT_EQ(four->defaultExtensionData, "<ExtensionData><x/></ExtensionData>");
        EXPECT_EQ(four->windowGeometry.width, 300);
        EXPECT_EQ(m_host.Record("hidden")->name, "hidden");
        EXPECT_THAT(TakeLog(), testing::AllOf(HasSubstr(source), HasSubstr("ExtensionBundleVersion      : 1.2.3.beta"),
                                              HasSubstr("Event                     : start"),
                                              HasSubstr("RequiredRuntime -> Version  : 4.0.0")));
    }
    EXPECT_THAT(m_host.Errors(), IsEmpty());
}

TEST_F(CacheTest, TiesAndMenuIdsDoNotChangeFromOneStartToTheNext)
{
    for (const std::string name : {"a", "b", "c"}) {
        Install({.id = "com.example." + name + ".the.panel", .menu = name});
        // Three bundles claim the id "rival" with equal standing, so some rule has to choose one,
        // and it must not depend on the order in which files happen to be found.
        test::WriteManifest(Extensions() / name, {.id = "rival", .menu = "Rival " + name, .bundleId = name});
    }
    // The three panels and one of the three rivals make four.
    EXPECT_EQ(Start().size(), 4u);
    const Texts cold = m_host.calls;
    Start();
    // Comparing all calls covers the order of registration, the chosen rival and the contents of
    // the menus.
    EXPECT_EQ(m_host.calls, cold);
}

TEST_F(CacheTest, FollowsTheModificationDatesOfTheManifests)
{
    EXPECT_THAT(Start(), IsEmpty());
    // With nothing installed there is nothing worth keeping, and no file is written.
    EXPECT_FALSE(fs::exists(CacheFile()));

    const fs::path manifest = Install({.id = "a"}) / "vora/manifest.xml";
    const fs::path leaving = Install({.id = "leaving"});
    test::WriteFile(Extensions() / "broken/vora/manifest.xml", "no XML");
    EXPECT_THAT(Start(), UnorderedElementsAre("a", "leaving"));

    const auto date = fs::last_write_time(manifest);
    test::WriteFile(manifest, test::ManifestText({.id = "b"}));
    // The manifest now says "b" but carries its old date, so the library cannot notice the change
    // and goes on with "a".
    fs::last_write_time(manifest, date);
    // Makes the cache an hour older than the manifest. The comparison is with the date stored for
    // each manifest, not with the age of the cache file, so the cache is still used.
    fs::last_write_time(CacheFile(), date - std::chrono::hours(1));
    EXPECT_THAT(Start(), UnorderedElementsAre("a", "leaving"));
    EXPECT_THAT(TakeLog(), Not(HasSubstr("XPATH")));
    // The cache still has its early date, so a start without changes has not written it again.
    EXPECT_LT(fs::last_write_time(CacheFile()), date);

    fs::remove_all(leaving);
    EXPECT_THAT(Start(), ElementsAre("a"));
    EXPECT_THAT(test::ReadFile(CacheFile()), Not(HasSubstr("leaving")));

    // Two seconds earlier than before, not later. Any other date counts as a change, as when an
    // older copy is put back, so "b" is finally read.
    fs::last_write_time(manifest, date - std::chrono::seconds(2));
    EXPECT_THAT(Start(), ElementsAre("b"));
}

TEST_F(CacheTest, FollowsThePropertiesFilesThatLocaliseTheManifests)
{
    // Name and data are keys, marked by "%", whose texts come from the properties files. A change
    // there must count although the manifest itself stays the same.
    const fs::path locale = Install({.id = "a", .menu = "%menu", .extensionData = "%data"}) / "locale";
    const auto start = [this] {
        Start();
        const Service* record = m_host.Record("a");
        return record ? record->name + " " + record->defaultExtensionData : "none";
    };

    // The data "<a>" is an element that is never closed, so with this file alone the extension is
    // refused.
    test::WriteFile(locale / "messages.properties", "menu=Generic\ndata=<a>");
    EXPECT_EQ(start(), "none");
    // A new file for the host's locale takes precedence over the general one. It did not exist
    // when the cache was written, so its mere appearance has to be noticed.
    test::WriteFile(locale / "en_US/messages.properties", "menu=American\ndata=<b/>");
    EXPECT_EQ(start(), "American <ExtensionData><b/></ExtensionData>");
    const auto date = fs::last_write_time(locale / "en_US/messages.properties");
    test::WriteFile(locale / "en_US/messages.properties", "menu=Changed\ndata=<b/>");
    // Moves the date on explicitly, because two writes in quick succession could otherwise end up
    // with the same one.
    fs::last_write_time(locale / "en_US/messages.properties", date + std::chrono::seconds(2));
    EXPECT_EQ(start(), "Changed <ExtensionData><b/></ExtensionData>");
    fs::remove(locale / "en_US/messages.properties");
    EXPECT_EQ(start(), "none");
    EXPECT_THAT(TakeLog(), Not(HasSubstr("ExtensionManifest in cache is still the same")));
    EXPECT_EQ(start(), "none");
    // The second start in a row without a change uses the cache, and the extension stays refused:
    // a refusal is remembered like a success.
    EXPECT_THAT(TakeLog(), HasSubstr("ExtensionManifest in cache is still the same"));
}

TEST_F(CacheTest, AStartFromTheCacheRegistersWhatAColdStartWould)
{
    // The manifest admits TestHost from version 12 up to but not including 13, and "Test/Host" in
    // any version. The locale is then narrowed from all to en_US.
    const std::string manifest = Replaced(test::ManifestText({.id = "a"}), "<Host Name=\"TestHost\">",
                                          "<Host Name='TestHost' Version='[12,13)'/><Host Name='Test/Host'>");
    test::WriteFile(Install({.id = "a"}) / "vora/manifest.xml", Replaced(manifest, "All", "en_US"));
    const auto startBothWays = [this] {
        // The first start meets the cache that the call before left behind, the second finds none.
        // Both must agree, and the second leaves a new cache for the next call.
        const Texts warm = Start();
        fs::remove_all(CacheFile().parent_path());
        EXPECT_EQ(Start(), warm) << m_host.data.appName << " " << m_host.data.appVersion << " " << m_host.data.locale;
        return warm;
    };

    // Each host but the first of the other name shares its cache's name with the host before it.
    EXPECT_THAT(startBothWays(), ElementsAre("a"));
    // The cache's name contains the user interface locale and not this one, so the file of the
    // en_US host is found and has to be recognised as unsuitable.
    m_host.data.locale = "de_DE";
    EXPECT_THAT(startBothWays(), IsEmpty());
    m_host.data.locale = "en_US";
    EXPECT_THAT(startBothWays(), ElementsAre("a"));
    // In the name of the cache "12.3.4" and "12_3.4" both become "12_3_4", yet only the first is a
    // version within the range.
    m_host.data.appVersion = "12_3.4";
    EXPECT_THAT(startBothWays(), IsEmpty());
    m_host.data.appVersion = "1.0";
    m_host.data.appName = "Test/Host";
    EXPECT_THAT(startBothWays(), ElementsAre("a"));
    // "Test/Host" and "Test_Host" both give "Test_Host" in the file name, but the manifest admits
    // only the one with the slash.
    m_host.data.appName = "Test_Host";
    EXPECT_THAT(startBothWays(), IsEmpty());
}

TEST_F(CacheTest, StaysInItsFolderWhateverTheHostIsCalled)
{
    Install({.id = "a", .host = "../Host"});
    m_host.data.appName = "../Host";
    m_host.data.appVersion = "1.0/2";
    // A separator in any of the three texts could lead out of the cache folder. Slashes become
    // underscores, after which ".." is just a part of the name; in the version the dots are
    // replaced too, so "1.0/2" gives "1_0_2".
    m_host.data.userInterfaceLocale = "x/../../y";
    EXPECT_THAT(Start(), ElementsAre("a"));
    EXPECT_TRUE(fs::exists(CacheFile(".._Host_1_0_2_x_.._.._y.cache")));
}

TEST_F(CacheTest, SetUpGoesOnWhenItCanBeNeitherReadNorWritten)
{
    Install({.id = "a"});
    // A folder where the file should be can be neither read as a file nor replaced by one. Each
    // failure is logged once and the extension is found regardless.
    fs::create_directories(CacheFile());
    EXPECT_THAT(Start(), ElementsAre("a"));
    EXPECT_THAT(m_host.Errors(), ElementsAre(StartsWith("An error occurred while trying to read the cache file at"),
                                             StartsWith("An error occurred while trying to persisting the cache")));
}

TEST_F(CacheTest, SetUpGoesOnWhenTheCacheMayNeitherBeReadNorWritten)
{
    Install({.id = "a"});
    // Permission bits do not hold back a superuser, so the starts have to run as an ordinary user
    // for the refusals to happen.
    test::AsOrdinaryUser(m_host.root.Path(), [&] {
        EXPECT_THAT(Start(), ElementsAre("a"));
        fs::permissions(CacheFile(), fs::perms::none);
        // Without the right to write to the folder no new file can be created in it, so replacing
        // the unreadable cache fails too.
        fs::permissions(CacheFile().parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_THAT(Start(), ElementsAre("a"));
        EXPECT_THAT(m_host.Errors(), ElementsAre(StartsWith("An error occurred while trying to read the cache file at"),
                                                 StartsWith("An error occurred while trying to persisting the cache")));
        EXPECT_THAT(m_host.Errors(), testing::Each(testing::EndsWith("<13: Permission denied>")));
    });
}

TEST_F(CacheTest, APipeInItsPlaceIsReplaced)
{
    Install({.id = "a"});
    fs::create_directories(CacheFile().parent_path());
    // Opening a pipe for reading normally waits until somebody opens it for writing, which here
    // would hang the setup. The type of the file has to be found out without such a wait.
    ASSERT_EQ(mkfifo(CacheFile().c_str(), 0600), 0);
    EXPECT_THAT(Start(), ElementsAre("a"));
    EXPECT_THAT(m_host.Errors(), ElementsAre(testing::EndsWith("is not a regular file")));
    EXPECT_TRUE(fs::is_regular_file(CacheFile()));

    // The new cache is written beside the old one first.
    Install({.id = "b"});
    // The draft's name is the cache's plus the process id, which the test can foresee because the
    // library runs in this process.
    const fs::path draft = CacheFile().string() + "." + std::to_string(getpid());
    ASSERT_EQ(mkfifo(draft.c_str(), 0600), 0);
    Texts ids;
    // Opening the pipe for writing could wait in the same way, this time for a reader.
    EXPECT_TRUE(test::EndsWithoutWaitingFor(draft, [&] { ids = Start(); }));
    EXPECT_THAT(ids, UnorderedElementsAre("a", "b"));
    EXPECT_THAT(m_host.Errors().back(), StartsWith("An error occurred while trying to persisting the cache file"));
    // The failed attempt also clears away what stood in the draft's place, so the next start is
    // not hindered by it.
    EXPECT_FALSE(fs::exists(draft));
}

// The cache is the library's own file, but anything may have taken its place.
TEST_F(CacheTest, OneFarTooLargeIsRebuiltUnread)
{
    Install({.id = "a"});
    // Sparse, and one text that fills it, which a reader without a limit would take whole.
    constexpr uint32_t kSize = 128 << 20;
    // Two big-endian numbers open the file. The second is 134217728 - 8 = 134217720, all that
    // follows these eight bytes, so the length agrees with the size of the file and does not look
    // wrong by itself.
    const uint32_t start[] = {htobe32(4), htobe32(kSize - 2 * sizeof(uint32_t))};
    test::WriteFile(CacheFile(), std::string(reinterpret_cast<const char*>(start), sizeof start));
    fs::resize_file(CacheFile(), kSize);

    const int64_t before = test::BytesReadSoFar();
    EXPECT_THAT(Start(), ElementsAre("a"));
    // The whole start may read less than 1 MiB, so the file must be turned down by its size before
    // its contents are read.
    EXPECT_LT(test::BytesReadSoFar() - before, 1 << 20);
    EXPECT_THAT(m_host.Errors(),
                ElementsAre(testing::AllOf(StartsWith("An error occurred while trying to read the cache file at"),
                                           HasSubstr("too large (size=134217728, limit=67108864)"))));
    // The oversized file has been replaced by an ordinary cache.
    EXPECT_LT(fs::file_size(CacheFile()), 1 << 20);
}

// Thousands of caches are written, and on a disk each would wait for its flush.
struct FilesInMemory {
    // Uses the memory file system where it can be written to, and the usual temporary folder
    // otherwise.
    test::ScopedVariable temporaryFolder{"TMPDIR", access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp"};
};

// The order of the bases matters: TMPDIR is set before the test host of ExtensionTest is
// constructed, and restored after it is destroyed.
class DamagedCacheTest : private FilesInMemory, public ExtensionTest {
protected:
    void SetUp() override
    {
        m_host.logLevel = IKZLog::kFatal;
        Install(kEverything);
        // This start writes the sound cache that all damaged ones are derived from. It also
        // provides the host context that LoadFrom needs for running a registry alone.
        Start();
        m_sound = test::ReadFile(CacheFile());
        // Makes sure that the cache really holds the late icon fields, or the damage done below
        // would miss them.
        ASSERT_THAT(m_sound, HasSubstr("Extension_IconTypeDarkRollOver"));
    }

    // Answers how many extensions are found. Most cases run only the registry, which is much the quicker.
    int LoadFrom(const std::string& cache)
    {
        // Frees the autoreleased objects of each load at its end, as they would otherwise pile up
        // over thousands of loads.
        const AutoReleasePoolScope pool;
        test::WriteFile(CacheFile(), cache);
        // Loads 0, 50, 100 and so on run the complete setup, so the quick way does not hide a
        // fault in the rest of it.
        if (m_loads++ % 50 == 0)
            return static_cast<int>(Start().size());
        const auto registry = IExtensionRegistry::ExtensionRegistry(nullptr);
        registry->Activate(m_host.Context());
        return registry->GetExtensions(nullptr)->Count();
    }

    int m_loads = 0;
    std::string m_sound;
};

TEST_F(DamagedCacheTest, OneThatIsCutAnywhereOrHasAnotherVersionIsRebuilt)
{
    const auto isRebuilt = [this](const std::string& cache) {
        // Finding the one extension is not enough, as a damaged cache might still yield it. The
        // file must also equal the sound one byte for byte, which relies on the same input always
        // giving the same cache.
        return LoadFrom(cache) == 1 && test::ReadFile(CacheFile()) == m_sound;
    };
    EXPECT_TRUE(isRebuilt(Replaced(m_sound, "1.0.0", "1.0.1")));
    // Goes from the empty file to one that lacks just its last byte, so every field is cut at its
    // start, inside and at its end.
    for (size_t length = 0; length < m_sound.size(); ++length)
        ASSERT_TRUE(isRebuilt(m_sound.substr(0, length))) << length;
}

TEST_F(DamagedCacheTest, SetUpSucceedsWhicheverByteIsChanged)
{
    // Stops at the first position that fails, instead of repeating a similar failure for the
    // remaining bytes.
    for (size_t position = 0; position < m_sound.size() && !HasFailure(); ++position) {
        SCOPED_TRACE(position);
        std::string damaged = m_sound;
        // Flips the lowest bit, which always changes the byte: "a", 0x61, becomes 0x60. Lengths
        // and counts change by one, texts stay mostly readable.
        damaged[position] ^= 1;
        // The number found is not checked, since a changed letter can leave a cache that is well
        // formed but says something else. What matters is that no exception gets out.
        EXPECT_NO_THROW(LoadFrom(damaged));
    }
}

} // namespace
} // namespace vora::extension::tests
