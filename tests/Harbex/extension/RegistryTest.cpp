/*
 * Checks which installed extensions the registry offers to the host, and that a bad entry does not
 * take its neighbours with it. Some tests call FilterManifests directly on manifests built in
 * memory. The others install folders, start the host and compare the ids that Start returns, often
 * with a second start to see that the outcome stays the same. Files, permissions and host data
 * must be in place before the start that is meant to see them. The last test changes the registry
 * while it is running.
 */
#include "ExtensionTest.h"

#include "extension/IExtensionManifestFactory.h"
#include "extension/ILocalizationService.h"
#include "extension/ManifestFilters.h"
#include "support/ChildProcess.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vora::extension::tests {
namespace {

class RegistryTest : public ExtensionTest {
protected:
    // An extension that is not installed.
    IExtension* Loose(const std::string& id) const
    {
        // Written beside the extensions folder rather than into it, so a start does not find it
        // and the test can add it by hand.
        IKZString* path = String(test::WriteManifest(m_host.root.Path() / id, {.id = id, .menu = id}));
        return KZDynamicCast<IExtension>(
            IExtensionManifestFactory::ExtensionManifestFromFile(m_host.Context(), path)->GetExtensions()->Get(0));
    }
};

// A short description of a manifest for the filter tests: bundle id and version, file date, and
// the ids of the extensions inside.
struct Bundle {
    const char* id;
    const char* version;
    double date;
    Texts extensionIds;
};

// Builds a manifest without touching the disk. The position is stored as its path, which lets
// Filtered report the survivors; the bundle id fills path and type, whose content does not matter
// here.
IExtensionManifest* ManifestOf(const Bundle& bundle, int position)
{
    IKZString* id = String(bundle.id);
    IVersion* version = IVersion::Version(String(bundle.version));
    IKZMutableList* extensions = IKZMutableList::Create();
    for (const std::string& extensionId : bundle.extensionIds) {
        extensions->Add(IExtension::Extension({.basePath = id,
                                               .extensionBundleId = id,
                                               .extensionBundleVersion = version,
                                               .id = String(extensionId),
                                               .mainPath = id,
                                               .type = id}));
    }
    return IExtensionManifest::ExtensionManifest(
        {id, version, extensions, true, IKZString::Create(position), IKZDate::Create(bundle.date)});
}

// The positions of the bundles that stay.
std::string Filtered(const std::vector<Bundle>& bundles)
{
    IKZMutableList* manifests = IKZMutableList::Create();
    for (const Bundle& bundle : bundles)
        manifests->Add(ManifestOf(bundle, manifests->Count()));
    // One digit per survivor, so "12" means that the second and third bundles stayed. Lists must
    // have no more than ten bundles to remain readable.
    std::string positions;
    for (const IExtensionManifest* manifest : FilterManifests(manifests))
        positions += Text(manifest->GetExtensionManifestPath());
    return positions;
}

TEST_F(RegistryTest, KeepsTheNewestManifestOfEachBundle)
{
    // The version counts before the date: 1.0.1 from date 1 beats 1.0.0 from date 9.
    EXPECT_EQ(Filtered({{"a", "1.0.0", 9}, {"b", "1", 1}, {"a", "1.0.1", 1}, {"a", "1.0.0", 9}}), "12");
    // With equal versions the later date wins, and of two equal dates the first manifest stays:
    // positions 1 and 2 both have 1.5, and 1 remains.
    EXPECT_EQ(Filtered({{"a", "1", 1}, {"a", "1", 1.5}, {"a", "1", 1.5}, {"a", "1", 1}}), "1");
    // Outdated manifests go before ids are compared. The old "a" with "x" is replaced by a newer
    // one without extensions, so "x" in "b" no longer clashes.
    EXPECT_EQ(Filtered({{"a", "1", 1, {"x"}}, {"a", "2", 1, {}}, {"b", "1", 1, {"x"}}}), "12");
}

TEST_F(RegistryTest, DropsEveryManifestThatRepeatsAnId)
{
    // An id repeated inside one manifest is enough to drop that manifest.
    EXPECT_EQ(Filtered({{"a", "1", 1, {"x", "x"}}}), "");
    // Shows how far a dropped manifest still counts. "b" claims "y", then clashes with "a" over
    // "x" and is dropped before "z" is reached. Its "y" stays taken, so "c" goes too, while "z" is
    // still free and "d" stays.
    EXPECT_EQ(
        Filtered({{"a", "1", 1, {"x"}}, {"b", "1", 1, {"y", "x", "z"}}, {"c", "1", 1, {"y"}}, {"d", "1", 1, {"z"}}}),
        "03");
}

TEST_F(RegistryTest, ComparesIdsHostNamesAndLocalesAsValues)
{
    // The quotes would end a quoted literal if these texts were pasted into a query expression,
    // and "x' or '1'='1" would then match everything. They must be treated as plain values; the
    // host name also has to match after its entities are resolved.
    Install({.id = "l'été ✓", .host = "Bob's &quot;App&quot;"});
    Install({.id = "x' or '1'='1", .mainPath = "./mine.html", .host = "Bob's &quot;App&quot;"});
    test::WriteFile(Extensions() / "french/vora/manifest.xml",
                    Replaced(test::ManifestText({.id = "french", .host = "Bob's &quot;App&quot;"}), "All", "fr_FR"));
    m_host.data.appName = "Bob's \"App\"";
    // Used as a locale, the text must suit the manifests for "All" but not let in the one for
    // fr_FR.
    m_host.data.locale = "x' or '1'='1";
    EXPECT_THAT(Start(), UnorderedElementsAre("l'été ✓", "x' or '1'='1"));

    // No manifest names a host like this, so nothing may be listed; a condition that had become
    // true for every entry would list them.
    m_host.data.appName = "x' or '1'='1";
    EXPECT_THAT(Start(), IsEmpty());
}

TEST_F(RegistryTest, ABrokenOrHostileEntryCostsOnlyItself)
{
    const fs::path secret = m_host.root.Path() / "secret";
    // The content is itself a valid declaration, so loading it as an external part of a DTD would
    // succeed and not be noticed from an error.
    test::WriteFile(secret, "<!ENTITY e 'secret'>");
    const int watch = inotify_init1(IN_NONBLOCK);
    // Watching begins after the file was written, so the test's own access is not recorded. From
    // here on an attempt to open it leaves an event.
    ASSERT_GE(inotify_add_watch(watch, secret.c_str(), IN_OPEN), 0);

    const auto repeated = [](const std::string& text, int count) {
        std::string result;
        while (count-- > 0)
            result += text;
        return result;
    };
    std::string laughs = "<!ENTITY e0 'ha'>";
    // Each level repeats the one before ten times, so e11 would expand to 10^11 copies of "ha"
    // from a very short text.
    for (int level = 1; level < 12; ++level) {
        laughs +=
            "<!ENTITY e" + std::to_string(level) + " '" + repeated("&e" + std::to_string(level - 1) + ";", 10) + "'>";
    }
    // In order: nested expansion; one flat entity of 50,000 characters used 50,000 times, which
    // would give 2.5 billion characters without any nesting; an external entity; an external
    // parameter entity; elements nested 100,000 deep; and bytes that are not valid UTF-8.
    const std::pair<std::string, std::string> hostile[] = {
        {laughs, "&e11;"},
        {"<!ENTITY e '" + std::string(50'000, 'x') + "'>", repeated("&e;", 50'000)},
        {"<!ENTITY e SYSTEM 'file://" + secret.string() + "'>", "&e;"},
        {"<!ENTITY % p SYSTEM 'file://" + secret.string() + "'>%p;", "&e;"},
        {"", repeated("<a>", 100'000) + repeated("</a>", 100'000)},
        {"", "\xff\xfe"},
    };
    for (int count = 0; const auto& [declarations, menu] : hostile) {
        const std::string id = "hostile" + std::to_string(++count);
        test::WriteFile(Extensions() / id / "vora/manifest.xml",
                        "<!DOCTYPE m [" + declarations + "]>" + test::ManifestText({.id = id, .menu = "x" + menu}));
    }
    // An escape cut short after one digit; the menu refers to it, so the file really is read.
    test::WriteFile(Install({.id = "escape", .menu = "%a"}) / "locale/messages.properties", "a=\\u1");
    test::WriteFile(Extensions() / "file", "");
    test::WriteFile(Extensions() / "no folder/vora", "");
    // The link points to itself, so following it ends in an error instead of a folder.
    fs::create_symlink("loop", Extensions() / "loop");
    fs::create_directories(Extensions() / "pipe/vora");
    // Opening a pipe for reading blocks until someone writes, which would hang the start; the file
    // type has to be noticed first.
    mkfifo((Extensions() / "pipe/vora/manifest.xml").c_str(), 0600);
    fs::create_directories(Install({.id = "piped texts", .menu = "%a"}) / "locale");
    mkfifo((Extensions() / "piped texts/locale/messages.properties").c_str(), 0600);
    fs::create_directories(Install({.id = "endless texts", .menu = "%a"}) / "locale");
    // A device that never reports an end of file, so reading until the end would not finish.
    fs::create_symlink("/dev/zero", Extensions() / "endless texts/locale/messages.properties");
    Texts good;
    for (char name = 'a'; name < 'k'; ++name)
        Install({.id = good.emplace_back(1, name)});

    EXPECT_THAT(Start(), testing::UnorderedElementsAreArray(good));
    // The second start may use what the first one stored, and must come to the same ids.
    EXPECT_THAT(Start(), testing::UnorderedElementsAreArray(good));
    char event[256];
    // The descriptor is non-blocking, so read fails at once when no event is waiting: the file was
    // not opened in either start.
    EXPECT_LT(read(watch, event, sizeof event), 0);
    close(watch);
}

TEST_F(RegistryTest, WhatMayNotBeReadCostsOnlyItself)
{
    Install({.id = "a"});
    const fs::path texts = Install({.id = "texts", .menu = "%a"}) / "locale/messages.properties";
    test::WriteFile(texts, "a=x");
    const fs::path systemFolder = m_host.root.SystemServiceFolder() / "extensions";
    test::WriteManifest(systemFolder / "s", {.id = "s"});
    // Everything is written before any permission is withdrawn, as the installs in the list run
    // before the loop body.
    for (const fs::path& path : {Install({.id = "shut"}), Install({.id = "unreadable"}) / "vora/manifest.xml", texts})
        fs::permissions(path, fs::perms::none);
    // Execute without read: the folder can be entered but not listed, although "s" inside it is
    // intact.
    fs::permissions(systemFolder, fs::perms::owner_exec);
    // Permission bits do not hold back root, so the checks have to run as another user to mean
    // anything.
    test::AsOrdinaryUser(m_host.root.Path(), [&] {
        EXPECT_THAT(Start(), ElementsAre("a"));
        const auto denied = [](const std::string& start) {
            return testing::AllOf(StartsWith(start), testing::EndsWith("<13: Permission denied>"));
        };
        // Two folders, one manifest and one properties file fail, each with a message of its own.
        // Unreadable texts cost the extension, unlike texts that are too large, which are merely
        // left unread.
        EXPECT_THAT(m_host.Errors(),
                    UnorderedElementsAre(denied("An error occurred while trying to access the extensions dir at "),
                                         denied("An error occurred while trying to access the extensions dir at "),
                                         denied("An error occurred while trying to access the extensions manifest "),
                                         "An unknown error occurred while creating the ExtensionManifest"));
    });
}

TEST_F(RegistryTest, AFilePastItsLimitIsRefusedUnreadAndCostsOnlyItself)
{
    Install({.id = "a"});
    const fs::path manifest = Extensions() / "big/vora/manifest.xml";
    const fs::path texts = Install({.id = "texts", .menu = "%a"}) / "locale/messages.properties";
    // Sparse: they take no disk space, and would take their whole size in memory.
    for (const fs::path& file : {manifest, texts}) {
        test::WriteFile(file, "");
        // One byte past the limit is the smallest size that must be refused.
        fs::resize_file(file, kMaxManifestSize + 1);
    }
    const std::string size = std::to_string(kMaxManifestSize + 1);

    // The oversized manifest loses its extension, whereas "texts" stays and just goes without its
    // localisation.
    EXPECT_THAT(Start(), UnorderedElementsAre("a", "texts"));
    EXPECT_THAT(
        m_host.Errors(),
        UnorderedElementsAre("An error occurred while trying to access the extensions manifest '" + manifest.string() +
                                 "': File '" + manifest.string() + "' too large (size=" + size +
                                 ", limit=" + std::to_string(kMaxManifestSize) + ")",
                             "Localization file " + texts.string() + " was left unread: its " + size +
                                 " bytes are more than " + std::to_string(services::harbex::kMaxPropertiesSize)));
    const Texts cold = m_host.calls;
    EXPECT_THAT(Start(), UnorderedElementsAre("a", "texts"));
    // Starting again must lead to exactly the same host calls as the cold start.
    EXPECT_EQ(m_host.calls, cold);
}

TEST_F(RegistryTest, RepeatingAnIdDoesNotMultiplyItsData)
{
    std::string list = "<ExtensionList>";
    // Adds 500 bare entries of about 19 bytes in front of the one that carries 10,000 characters
    // of data under the same id.
    for (int count = 0; count < 500; ++count)
        list += "<Extension Id='a'/>";
    const std::string manifest =
        Replaced(test::ManifestText({.id = "a", .extensionData = std::string(10'000, 'x')}), "<ExtensionList>", list);
    test::WriteFile(Extensions() / "a/vora/manifest.xml", manifest);
    EXPECT_THAT(Start(), IsEmpty());
    EXPECT_THAT(TakeLog(), HasSubstr("Found duplicate extension with id 'a'"));
    // Data stored once per repeated id would come to about 5 MB. The manifest is roughly 20 KB, so
    // five times its size leaves room for overhead but not for such copies.
    EXPECT_LT(fs::file_size(CacheFile()), 5 * manifest.size());
}

TEST_F(RegistryTest, HalfASurrogatePairInATextSpoilsNothing)
{
    // A high surrogate on its own has no valid UTF-8 form, yet the text has to pass through
    // storing and reloading without an error or a lost neighbour.
    test::WriteFile(Install({.id = "a", .menu = "%a"}) / "locale/messages.properties", "a=x\\ud800y");
    Install({.id = "b"});
    EXPECT_THAT(Start(), UnorderedElementsAre("a", "b"));
    const Texts cold = m_host.calls;
    Start();
    EXPECT_EQ(m_host.calls, cold);
    EXPECT_THAT(m_host.Errors(), IsEmpty());
}

TEST_F(RegistryTest, TellsTheHostOfLaterChanges)
{
    Install({.id = "a"});
    Start();
    Registry()->AddExtension(Loose("b"));
    EXPECT_THAT(m_host.Calls("RegisterExtension"), ElementsAre("a", "b"));
    // Added after the start, "b" is registered with the host but gets no menu entries, although
    // its manifest has a menu.
    EXPECT_THAT(m_host.Record("b")->menuEntries, IsEmpty());
    EXPECT_THROWS(Registry()->AddExtension(Loose("a")), ExtensionRegistryException,
                  "An extension with ID 'a' already exists");
    // The result follows the order of the requested ids, and an unknown id such as "z" is skipped
    // rather than reported.
    EXPECT_TRUE(Registry()
                    ->GetExtensions(IKZList::Create({"b"_kz, "z"_kz, "a"_kz}))
                    ->Equals(IKZList::Create({Registry()->GetExtension("b"_kz), Registry()->GetExtension("a"_kz)})));

    // From here on the host refuses registrations; its record is removed again, but the registry
    // keeps the extension.
    m_host.results["RegisterExtension"] = HarbexErrorCode_internalError;
    Registry()->AddExtension(Loose("refused"));
    EXPECT_EQ(m_host.Record("refused"), nullptr);
    EXPECT_THAT(m_host.Errors(), Contains("Registering of extension 'refused' failed. Cleaning up state!"));

    // Does not throw, as the registry still knows the id. The host is not told, because it never
    // accepted the extension: "b" is the one unregistration below.
    Registry()->RemoveExtension("refused"_kz);
    Registry()->RemoveExtension("b"_kz);
    EXPECT_THAT(m_host.Calls("UnregisterExtension"), ElementsAre("b"));
    EXPECT_EQ(m_host.Record("b"), nullptr);
    // Null asks for all extensions; "a" is left.
    EXPECT_EQ(Registry()->GetExtensions(nullptr)->Count(), 1);
    EXPECT_THROWS(Registry()->RemoveExtension("b"_kz), ExtensionRegistryException, "No extension with ID 'b' exists");
}

} // namespace
} // namespace vora::extension::tests
