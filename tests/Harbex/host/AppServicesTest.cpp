/*
 * Tests the services that the host side offers: extension records, the extension menu, skin
 * colours and the environment. The fixture sets up a fake host and fetches the services from it;
 * records are then written directly into the host and queried through the services. Host data that
 * a test needs must be set before Start. Menu lists, skin validation and parts of the environment
 * are tested without the fixture, as they need no running services.
 */
#include "host/IEnvironment.h"
#include "host/SkinInfo.h"
#include "support/CommaLocale.h"
#include "support/TestHost.h"

#include <gmock/gmock.h>

namespace {

using namespace testing;
using namespace vora;

struct AppServices : Test {
    void Start()
    {
        // A failed ASSERT leaves just this helper, so services would stay null and the test body
        // would still go on.
        ASSERT_EQ(host.SetUp(), 0);
        services = host.Get<IAppServices>();
    }

    // The entry is stored in the extension's record and its position is announced separately; both
    // are needed for it to appear in the menu.
    void AddMenuEntry(const std::string& id, const char* name, const std::string& position = "")
    {
        host.AddRecord(id).menuEntries.emplace_back(position, CreateMenuItem("1", name, id.c_str()));
        services->AddCustomPlacementItem(position);
    }

    // The extension ids at each position.
    std::vector<std::string> BuildMainMenu()
    {
        // The list is built from the records on request, so entries have to be added before this
        // call.
        services->CreateExtensionMenuList();
        std::vector<std::string> menu;
        for (const MainMenuItem& position : services->GetMainMenu()) {
            menu.push_back(position.name + ":");
            for (const HarbexMenuItem* item = position.first.get(); item; item = item->next)
                menu.back() += item->extensionId;
        }
        return menu;
    }

    test::TestHost host;
    IAppServices* services = nullptr;
};

TEST_F(AppServices, FindsAndDeletesRecords)
{
    Start();
    for (const char* id : {"a", "b", "c"})
        host.AddRecord(id);
    // An index past the end and an unknown id are ignored. Removing "a" then moves "c" from index
    // 2 to 1.
    services->DeleteServiceAt(3);
    services->UnloadService("none");
    services->UnloadService("a");
    EXPECT_EQ(services->GetTotalServices(), 2);
    EXPECT_EQ(services->GetIndexofServiceWithID("c"), 1);
    EXPECT_EQ(services->GetIndexofServiceWithID("a"), -1);
    EXPECT_EQ(services->GetServiceWithID(nullptr), nullptr);
    EXPECT_EQ(services->GetServiceAt(2), nullptr);
}

TEST_F(AppServices, AnEngineCountsOnlyWhenAnotherExtensionHasAllocatedIt)
{
    Start();
    host.AddRecord("a").engineId = host.AddRecord("b").engineId = "shared";
    // The record without an engine id is marked as allocated too, so that an empty id would find a
    // match if it were compared.
    host.AddRecord("nameless").engineAllocated = host.Record("a")->engineAllocated = true;
    // The extension passed in is left out: "a" alone has allocated the engine, so the answer is no
    // for "a" and yes for "b". With null nobody is left out.
    EXPECT_FALSE(services->EngineForEngineIDExists("shared", "a"));
    EXPECT_TRUE(services->EngineForEngineIDExists("shared", "b"));
    EXPECT_TRUE(services->EngineForEngineIDExists("shared", nullptr));
    EXPECT_FALSE(services->EngineForEngineIDExists("", nullptr));
}

TEST_F(AppServices, CountsActivePlayersByTypeAndNamesMenuEntries)
{
    Start();
    AddMenuEntry("active", "Name");
    Service* active = host.Record("active");
    // Both records have the same player type, so a count of 1 shows that the idle one is not
    // counted.
    active->extensionData.inPlayerType = host.AddRecord("idle").extensionData.inPlayerType =
        HarbexExtensionPlayerType_Scrivo;
    active->playerActive = true;
    EXPECT_EQ(services->getActiveScrivoInstances(), 1);
    EXPECT_EQ(services->getActiveUlvoPlayInstances(), 0);
    active->playerActive = false;

    EXPECT_EQ(services->GetMainMenuNameForMenuID(active, "1"), "Name");
    EXPECT_EQ(services->GetMainMenuNameForMenuID(active, "2"), "");
    EXPECT_EQ(services->GetMainMenuNameForMenuID(nullptr, "1"), "");
}

TEST_F(AppServices, MissingNamesDoNotUpsetTheMenuOrder)
{
    Start();
    // All entries share menu id "1" and are added out of order; two have no name.
    AddMenuEntry("3", "c");
    AddMenuEntry("0", nullptr);
    AddMenuEntry("2", "b");
    AddMenuEntry("9", "z", "Tools");
    AddMenuEntry("_", nullptr);
    AddMenuEntry("1", "a");
    AddMenuEntry("8", "y", "Tools");
    // This position was not announced, so its entry must stay out of the menu.
    host.AddRecord("x").menuEntries.emplace_back("never added", CreateMenuItem("1", "x", "x"));
    host.AddRecord("without entries");
    // Entries without a name come first, in the order they were added ("0", then "_"), followed by
    // the names a, b, c. Positions keep the order in which they were announced.
    EXPECT_THAT(BuildMainMenu(), ElementsAre(":0_123", "Tools:89"));
}

TEST_F(AppServices, TheMenuFollowsTheUserInterfaceLocaleAndLeavesTheProcessAlone)
{
    const test::CommaLocale german;
    host.data.userInterfaceLocale = "de_DE";
    Start();
    AddMenuEntry("3", "Zebra");
    AddMenuEntry("2", "birne");
    AddMenuEntry("1", "Äpfel");
    // German order puts "Äpfel" before "birne" and "Zebra". Comparing bytes would give 321, as "Z"
    // is 5A, "b" is 62 and "Ä" begins with C3.
    EXPECT_THAT(BuildMainMenu(), ElementsAre(":123"));
    // Passing null only asks for the current setting: sorting must not have changed the collation
    // of the whole process.
    EXPECT_STREQ(setlocale(LC_COLLATE, nullptr), "C");
}

TEST(MenuList, ACopyIsDeepAndFoldersHaveNoName)
{
    MenuChain menu;
    menu.Append(CreateMenuItem("folder", "Folder", nullptr));
    // The submenu is a raw pointer, so release hands the item over to its parent.
    menu.last->submenu = CreateMenuItem("inner", "Inner", "ext").release();
    menu.last->submenu->checked = true;
    menu.Append(CreateMenuItem("a", nullptr, nullptr));
    const MenuList copy = CopyMenuList(menu.first.get());
    // Destroys the source, so whatever the copy still shared with it would be gone before the
    // checks.
    menu = {};

    EXPECT_EQ(GetMenuStr(copy.get()), "[{menuId: 'folder',nameUtf8: 'Folder',extensionId: undefined,submenu: "
                                      "[{menuId: 'inner',nameUtf8: 'Inner',extensionId: 'ext'}]},"
                                      "{menuId: 'a',nameUtf8: undefined,extensionId: undefined}]");
    // Checked separately because the printed form does not contain this flag.
    EXPECT_TRUE(copy->submenu->checked);
    EXPECT_EQ(GetMenuNameForMenuID(copy.get(), "inner"), "Inner");
    // An item with a submenu yields no name, while the search still goes down into its children.
    EXPECT_EQ(GetMenuNameForMenuID(copy.get(), "folder"), "");
}

TEST(SkinInfo, TheDeviceColoursDecideWhenBothAreThere)
{
    const HarbexUIColor good{HarbexColorType_RGB};
    const HarbexUIColor oddType{HarbexColorType(-1)};
    const HarbexUIColor oddLevel{HarbexColorType_None, HarbexAntialiasLevel(3)};
    const HarbexUIColor oddGradient{.type = HarbexColorType_Gradient, .gradientColor = {HarbexGradientType(1)}};
    // The fields are size, font, the app bar and panel colours of the device, then the same two in
    // sRGB. If both device colours are present they alone decide, as in the first and third cases;
    // otherwise the sRGB pair does. One colour from each pair, as in the last case, makes no
    // complete pair. An odd antialias level is refused even where the type is None.
    const std::pair<HarbexSkinInfo, bool> cases[] = {{{0, nullptr, &good, &good, &oddType, nullptr}, true},
                                                     {{0, nullptr, nullptr, &oddType, &good, &good}, true},
                                                     {{0, nullptr, &good, &oddType, &good, &good}, false},
                                                     {{0, nullptr, &oddLevel, &good}, false},
                                                     {{0, nullptr, nullptr, nullptr, &good, &oddGradient}, false},
                                                     {{0, nullptr, &good, nullptr, nullptr, &good}, false}};
    for (const auto& entry : cases)
        EXPECT_EQ(IsValidSkinInfo(&entry.first), entry.second) << &entry - cases;
}

TEST_F(AppServices, KeepsItsOwnSkinAndCompletesEachPairOfColours)
{
    Start();
    std::vector<HarbexGradientStop> stops{{0, {1, 2, 3, 4}}, {1, {5, 6, 7, 8}}};
    const HarbexUIColor gradient{.type = HarbexColorType_Gradient,
                                 .gradientColor = {.numStops = 2, .stops = stops.data()}};
    // Claims five stops but has no array, so the count must not be believed.
    const HarbexUIColor noStops{.type = HarbexColorType_Gradient, .gradientColor = {.numStops = 5}};
    const HarbexSkinInfo skin{9, nullptr, nullptr, &host.color, &gradient, &noStops};
    services->SetAppSkinInfo(&skin);
    // Overwrites the caller's stops in place; the kept skin must have copied the array, not just
    // the pointer.
    stops.assign(2, {});
    // Passes the kept skin back in, so the copy has to be finished before the old one is released.
    services->SetAppSkinInfo(services->GetAppSkinInfo());

    const HarbexSkinInfo* kept = services->GetAppSkinInfo();
    EXPECT_EQ(kept->baseFontFamily, nullptr);
    // The app bar had no device colour and gets the sRGB gradient. The 7 is the blue of the second
    // stop, from before the caller's array was cleared.
    EXPECT_EQ(kept->appBarBackgroundColor->gradientColor.stops[1].rgbColor.blue, 7);
    EXPECT_EQ(kept->panelBackgroundColor->rgbColor.green, 20);
    EXPECT_EQ(kept->panelBackgroundColorSRGB->gradientColor.numStops, 0);
    EXPECT_THAT(host.Log(), HasSubstr("Fallback: Copy sRGB Background Color Information for AppBar for RGB usage"));
}

TEST(Environment, FillsInWhatAnOlderHostLeavesOut)
{
    test::TestHost host;
    // The version tells which fields the host knows. The engine location below is filled in but
    // must be ignored at version 3.
    host.data.version = 3;
    host.data.appVersion = "12";
    host.data.locale = "fr_FR";
    host.data.userInterfaceLocale = nullptr;
    host.data.htmlEngineLocation = "/not/read";
    ASSERT_EQ(host.SetUp(), 0);

    auto* environment = host.Get<services::host::IEnvironment>();
    // A missing user interface locale is replaced by the general locale.
    EXPECT_EQ(ToUTF8(environment->GetUserInterfaceLocale()), "fr_FR");
    EXPECT_EQ(environment->GetHtmlEngineLocation(), nullptr);
    EXPECT_TRUE(environment->GetYoleVersion()->IsEmpty());
    EXPECT_EQ(ToUTF8(environment->GetLibraryVersion()), "4.0.2.35");
    EXPECT_EQ(host.Get<IAppServices>()->GetAppMajorVersion(), 12);
    // "12" has no second part, so the minor version is 0.
    EXPECT_EQ(host.Get<IAppServices>()->GetAppMinorVersion(), 0);
}

TEST(Environment, OnlyTheSystemPathsFollowTheHomeVariable)
{
    test::TestHost host;
    const auto environment = services::host::IEnvironment::Create(&host.data);
    // Changed after the environment was created: paths 2 and 3 are worked out from HOME on each
    // call, while path 1 and the user directory stay under the host's root. The trailing slash
    // must not be doubled in the results.
    const test::ScopedVariable home("HOME", "/home/ann/");
    EXPECT_EQ(ToUTF8(environment->GetSystemPath(1)), host.root.Path() / "Library/Application Support");
    EXPECT_EQ(ToUTF8(environment->GetSystemPath(2)), "/home/ann/Documents");
    EXPECT_EQ(ToUTF8(environment->GetSystemPath(3)), "/home/ann/Library/Application Support");
    EXPECT_THROW(environment->GetSystemPath(4), KZIllegalArgument);
    EXPECT_EQ(ToUTF8(environment->GetUserDirectory()), host.root.UserServiceFolder());
    EXPECT_EQ(ToUTF8(environment->GetSystemDirectory()), host.root.SystemServiceFolder().string() + "/");

    const test::ScopedVariable noHome("HOME", std::nullopt);
    // Without HOME there is nothing to build the path on, so the call throws instead of returning
    // a relative path.
    EXPECT_THROW(environment->GetSystemPath(2), KZNullPtr);
}

} // namespace
