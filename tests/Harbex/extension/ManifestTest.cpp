/*
 * Writes one manifest text after another into a sample extension folder, has the factory read it
 * for a fake host, and checks the resulting manifest and the log. Most cases start from a good
 * manifest text and change a single part, so a different outcome can only come from that part. The
 * tests separate three outcomes: a manifest that is invalid as a whole, a valid one whose
 * extension is left out, and an extension whose values were merged, resolved or localised. The
 * host is started in SetUp, since reading needs its context.
 */
#include "ExtensionTest.h"

#include "extension/IExtensionManifestFactory.h"

namespace vora::extension::tests {
namespace {

// One change to a good manifest, and the line that it brings into the log.
struct Edit {
    // The text to look for in the good manifest; it has to match the output of ManifestText
    // exactly, quotes included.
    std::string part;
    std::string replacement;
    // Just a fragment of the expected log line, as it is matched with HasSubstr; it also labels a
    // failing case.
    std::string logged;
};

class ManifestTest : public ExtensionTest {
protected:
    void SetUp() override
    {
        // Set before Start and different from the en_US that the locale filter accepts below, so
        // the tests can tell the two host locales apart.
        m_host.data.userInterfaceLocale = "de_DE";
        Start();
    }

    IExtensionManifest* Read(const std::string& text)
    {
        test::WriteFile(m_folder / "vora/manifest.xml", text);
        // The result is dropped on purpose: it clears earlier lines, so a later TakeLog shows what
        // this read logged.
        TakeLog();
        return IExtensionManifestFactory::ExtensionManifestFromFile(m_host.Context(),
                                                                    String(m_folder / "vora/manifest.xml"));
    }

    IExtensionManifest* Read(const Edit& edit)
    {
        return Read(Replaced(test::ManifestText({.id = "a"}), edit.part, edit.replacement));
    }

    // Takes the first extension without checking that there is one, so the text must yield a valid
    // manifest with an extension that suits the host.
    IExtension* ReadOne(const std::string& text)
    {
        return KZDynamicCast<IExtension>(Read(text)->GetExtensions()->Get(0));
    }

    const fs::path m_folder = m_host.root.Path() / "sample";
};

TEST_F(ManifestTest, TheHostsDispatchInfoRefinesTheDefaultOne)
{
    const std::string text = test::ManifestText({.id = "a",
                                                 .mainPath = ".//sub/../index.html",
                                                 .size = {{300, 200}},
                                                 .menu = "A<!-- -->&amp;B",
                                                 .startOn = {"one", "two"},
                                                 .extensionData = "<x>1</x>"});
    // Puts three host-specific entries before the default one. The entry for another host is
    // ignored, the first TestHost entry wins value by value over the default, and the second
    // TestHost entry is not used, so its menu "Second" must not show up. The winning entry spreads
    // its values over two UI elements, and both have to be read.
    const IExtension* extension = ReadOne(Replaced(text, "<DispatchInfo>", R"(
        <DispatchInfo Host="Other"><UI><Menu>Other</Menu></UI></DispatchInfo>
        <DispatchInfo Host="TestHost">
            <UI><Type>Modeless</Type></UI><UI><Geometry><Size><Width> 0px</Width></Size></Geometry></UI>
            <ExtensionData>mine</ExtensionData>
        </DispatchInfo>
        <DispatchInfo Host="TestHost"><UI><Menu>Second</Menu></UI></DispatchInfo><DispatchInfo>)"));

    EXPECT_EQ(Text(extension->GetType()), "Modeless");
    // The menu comes from the default entry: the XML comment inside it leaves one space and the
    // entity is resolved.
    EXPECT_EQ(Text(extension->GetMenu()), "A &B");
    // The leading dot gives way to the extension's folder; the rest is kept as written, not
    // normalised.
    EXPECT_EQ(Text(extension->GetMainPath()), m_folder.string() + "//sub/../index.html");
    // Width and height are merged separately: " 0px" from the host entry reads as 0 and replaces
    // 300, while 200 stays from the default. A zero therefore counts as a given value, not as a
    // missing one.
    EXPECT_EQ(extension->GetSize()->GetWidth()->IntValue(), 0);
    EXPECT_EQ(extension->GetSize()->GetHeight()->IntValue(), 200);
    EXPECT_TRUE(extension->GetStartOnEvents()->Equals(IKZList::Create({"one"_kz, "two"_kz})));
    EXPECT_EQ(Text(extension->GetExtensionData(IExtension::DefaultExtensionData)),
              "<ExtensionData><x>1</x></ExtensionData>");
    // Extension data is not merged: the default data and the host's own data stay available side
    // by side.
    EXPECT_EQ(Text(extension->GetExtensionData(IExtension::SpecialExtensionData)),
              "<ExtensionData>mine</ExtensionData>");
    EXPECT_EQ(Text(extension->GetScriptEngineId()), "a_Engine_Id");
    // Enum values outside the known range must throw rather than yield an empty path or text.
    EXPECT_THROWS(extension->GetIconPath(IExtension::IconType{5}), KZIllegalArgument, "Unrecognized icon type");
    EXPECT_THROWS(extension->GetExtensionData(IExtension::ExtensionDataType{2}), KZIllegalArgument,
                  "Unknow ExtensionDataType: 2");
}

TEST_F(ManifestTest, AFaultOfTheWholeManifestMakesItInvalid)
{
    // Each edit breaks something the manifest as a whole depends on. The versions show how strict
    // the parsing is: "4" is no substitute for "4.0", and both "1." and the open range "[1," are
    // refused. The range is faulty on the entry of the running host; the same kind of fault on
    // another host's entry does no harm, as the next test shows.
    const Edit edits[] = {
        {"</ExtensionManifest>", "", "XPATH "},
        {"Version=\"4.0\"", "Version=\"4\"", "Unsupported Manifest version '4' in '" + m_folder.string()},
        {"Version=\"4.0\"", "", "Unsupported Manifest version '' in"},
        {"ExtensionBundleId", "Other", "'" + m_folder.string() + "' does not contain an ExtensionBundleId"},
        {"ExtensionBundleVersion", "Other", "does not contain an ExtensionBundleVersion"},
        {"Version=\"1.0\"", "Version=\"1.\"", "while creating the ExtensionManifest: Invalid version declaration"},
        {"<Host ", "<Host Version='[1,' ", "Invalid ranged version declaration"},
        {"Name=\"VORA\"", "", "The Name attribute of the RequiredRuntime element is missing"},
        {"\"VORA\" Version", "'VORA' Other", "The Version attribute of the RequiredRuntime element is missing"},
        {"VORA", "vora", "Illegal value for Name attribute of RequiredRuntime element: vora"},
        {"</RequiredRuntimeList>", "<RequiredRuntime Name='VORA' Version='1'/></RequiredRuntimeList>",
         "Found multiple RequiredRuntime elements with same Name: VORA"},
    };
    for (const Edit& edit : edits) {
        EXPECT_FALSE(Read(edit)->IsValid()) << edit.logged;
        EXPECT_THAT(TakeLog(), HasSubstr(edit.logged));
    }
    // Relies on the loop above having left vora/manifest.xml behind: the three paths are a name
    // that does not exist, a folder, and a path that runs through a regular file.
    for (const char* unreadable : {"none", "vora", "vora/manifest.xml/below"}) {
        EXPECT_FALSE(
            IExtensionManifestFactory::ExtensionManifestFromFile(m_host.Context(), String(m_folder / unreadable))
                ->IsValid());
    }
}

TEST_F(ManifestTest, AValidManifestYieldsOnlyWhatSuitsTheHostAndIsComplete)
{
    // These manifests stay valid but lose their extension. Names are compared with case, so
    // "testhost" and "TRUE" fail. de_DE is refused although it is the user interface locale, so
    // the filter goes by the host's other locale. A path has to begin with "./" and stay in the
    // folder: in "./a/../../b/index" the first ".." undoes "a" and the second one leaves the
    // folder. A manifest of version 3.0 is accepted as such but needs a ZBNPath.
    const Edit edits[] = {
        {"TestHost", "testhost", "not valid for this host ("},
        {"<Host ", "<Host Version='[11,12.3.4)' ", "not valid for this host ("},
        {"All", "de_DE", "not valid for this locale ("},
        {"\"VORA\" Version=\"4.0\"", "'VORA' Version='4.1'", "not valid for this VORA runtime ("},
        {"<DispatchInfo>", "<DispatchInfo Host='Other'>", "Missing DispatchInfo detected"},
        {"./index.html", "", "Missing MainPath detected"},
        {"Panel", "", "Missing UI type detected"},
        {"./index", " ./index", "MainPath is not properly defined ( ./index.html)"},
        {"./index", "./a/../../b/index", "MainPath is not properly defined"},
        {"</Resources>", "<ScriptPath>/x</ScriptPath></Resources>", "ScriptPath is not properly defined (/x)"},
        {"</UI>", "<Icons><Icon Type='DarkNormal'>x</Icon></Icons></UI>", "IconPath (DarkNormal) is not properly"},
        {"</UI>", "<Geometry><Size><Height>1</Height></Size></Geometry></UI>", " Height and Width must be declared"},
        {"</UI>", "<Geometry><MaxSize><Width>-1</Width></MaxSize></Geometry></UI>", "MaxWidth is not properly"},
        {"</UI>", "<Geometry><MinSize><Height>x</Height></MinSize></Geometry></UI>", "MinHeight is not properly"},
        {"Panel", "Tooltip", "Type is not properly defined (Tooltip)"},
        {"<UI>", "<Lifecycle><AutoVisible>TRUE</AutoVisible></Lifecycle><UI>", "Visble is not properly defined (TRUE)"},
        {"Version=\"4.0\"", "Version='3.0'", "Missing ZBNPath detected"},
    };
    for (const Edit& edit : edits) {
        const IExtensionManifest* manifest = Read(edit);
        // Both halves matter: an invalid manifest would also be without a usable extension, but
        // for a different reason.
        EXPECT_TRUE(manifest->IsValid() && manifest->GetExtensions()->IsEmpty()) << edit.logged;
        EXPECT_THAT(TakeLog(), HasSubstr(edit.logged));
    }
    // Counterparts of the refusals above. The range "[11,12.3.4)" was refused and "[11,12.3.4]" is
    // accepted, so the host is exactly 12.3.4 and the closing bracket decides. The unreadable
    // version 'x' does no harm on an entry for another host or on an extension that is incomplete
    // anyway.
    const Edit harmless[] = {
        {"<Host ", "<Host Name='Other' Version='x'/><Host Version='[11,12.3.4]' "},
        {"All", "en_US"},
        {"<ExtensionList>", "<ExtensionList><Extension Id='incomplete' Version='x'/>"},
    };
    for (const Edit& edit : harmless)
        EXPECT_EQ(Read(edit)->GetExtensions()->Count(), 1) << edit.replacement;
}

TEST_F(ManifestTest, ElementsAndAttributesInANamespaceAreNotTheFormats)
{
    const std::string text = test::ManifestText({.id = "a"});
    // A default xmlns also covers the child elements, while a prefix moves just the element or
    // attribute that carries it. Either way the reader must no longer recognise the name, so no
    // extension comes out.
    const std::string foreign[] = {
        Replaced(text, "<ExtensionList>", "<ExtensionList xmlns='urn:x'>"),
        Replaced(Replaced(text, "<ExtensionList>", "<x:ExtensionList xmlns:x='urn:x'>"), "</ExtensionList>",
                 "</x:ExtensionList>"),
        Replaced(text, "<DispatchInfo>", "<DispatchInfo xmlns='urn:x'>"),
        Replaced(text, "<LocaleList>", "<LocaleList xmlns='urn:x'>"),
        Replaced(text, "Name=\"TestHost\"", "x:Name='TestHost' xmlns:x='urn:x'"),
        Replaced(text, "Id=\"a\" Version", "x:Id='a' xmlns:x='urn:x' Version"),
    };
    for (const std::string& manifest : foreign)
        EXPECT_EQ(Read(manifest)->GetExtensions()->Count(), 0) << manifest;
    // Declaring a prefix without using it leaves the names outside the namespace, so the extension
    // is still found.
    EXPECT_EQ(Read(Replaced(text, "<ExtensionList>", "<ExtensionList xmlns:x='urn:x'>"))->GetExtensions()->Count(), 1);
}

TEST_F(ManifestTest, LocalisesValuesThatNameAKey)
{
    // Writes and reads the manifest anew on each call, so properties files added between two calls
    // take effect.
    const auto menu = [this](const char* text) {
        return Text(ReadOne(test::ManifestText({.id = "a", .menu = text}))->GetMenu());
    };
    EXPECT_EQ(menu("%title"), "%title");
    // The folder for the bare language "de" is not consulted for de_DE; the lookup goes on to the
    // file directly under locale.
    test::WriteFile(m_folder / "locale/de/messages.properties", "title=never");
    test::WriteFile(m_folder / "locale/messages.properties", "title=Title\nother=Other");
    EXPECT_EQ(menu("%title"), "Title");
    test::WriteFile(m_folder / "locale/de_DE/messages.properties",
                    "title=Größe\n%title=never\nout=./../x.html\ndata=<b/>\nbad=<b>");
    EXPECT_EQ(menu("%title"), "Größe");
    // A doubled percent sign is no key: the text stays as it is, although the file has an entry
    // named "%title".
    EXPECT_EQ(menu("%%title"), "%%title");
    // "other" is defined in the general file, but once the de_DE file exists it alone is used;
    // there is no fallback key by key.
    EXPECT_EQ(menu("%other"), "%other");

    // The path is checked after localisation: "%out" becomes "./../x.html", which leaves the
    // folder, so the extension is dropped.
    EXPECT_TRUE(Read(test::ManifestText({.id = "a", .mainPath = "%out"}))->GetExtensions()->IsEmpty());
    const IExtension* extension = ReadOne(test::ManifestText({.id = "a", .extensionData = "%data"}));
    EXPECT_EQ(Text(extension->GetExtensionData(IExtension::DefaultExtensionData)),
              "<ExtensionData><b/></ExtensionData>");
    // Localised extension data is parsed as XML inside its wrapper element. Text that is not well
    // formed invalidates the whole manifest, not just this extension.
    EXPECT_FALSE(Read(test::ManifestText({.id = "a", .extensionData = "%bad"}))->IsValid());
    EXPECT_THAT(TakeLog(), HasSubstr("The xml value is not well formed\n<ExtensionData><b></ExtensionData>"));
}

} // namespace
} // namespace vora::extension::tests
