/*
 * Checks how a list of HTML pages or of movies, given to HarbexSetHtmlPanelList or
 * HarbexSetShimrPanelList, becomes records that are registered with the host and shown in its
 * menu. The fixture creates the files that the items name, and keeps the names from the latest
 * SetMenu call in a list of its own. A test sets a list and then compares the newest record, the
 * recorded calls and that menu. The two kinds are replaced independently of each other, and a list
 * that is refused leaves the earlier panels alone.
 */
#include "support/TestHost.h"

#include <gmock/gmock.h>
#include <list>

namespace {

using namespace testing;
using namespace vora;

struct PanelLists : Test {
    void SetUp() override
    {
        // Each call replaces the names of the one before, and a null item leaves the menu empty.
        // The names are copied, so they can be compared after the items are gone. It is set before
        // SetUp, so a menu sent during set-up would be seen as well.
        host.onSetMenu = [this](const char*, const char*, HarbexMenuItem* item) {
            for (menu.clear(); item; item = item->next)
                menu.emplace_back(item->nameUtf8);
            return HarbexErrorCode_success;
        };
        ASSERT_EQ(host.SetUp(), 0);
    }

    const char* File(const std::string& name)
    {
        test::WriteFile(host.root.Path() / name, "");
        // The file has to exist before its canonical path can be asked for.
        return paths.emplace_back(test::fs::canonical(host.root.Path() / name)).c_str();
    }

    // Pages made here share one file and the id "x", so the library has to tell them apart itself.
    // The ending in capitals shows that its case does not matter. An item given as next must
    // outlive the call that reads the list.
    HtmlPanelItem Page(const char* name, HtmlPanelItem* next = nullptr)
    {
        return {next,
                nullptr,
                {.mainUTF8Path = File("Page.HTM"),
                 .windowType = HarbexWindowType_Panel,
                 .extensionName = name,
                 .extensionId = "x"}};
    }

    HarbexErrorCode SetPage(const char* name, const char* position = nullptr)
    {
        // The item is gone once this returns, so the library must have taken what it needs by
        // then.
        const HtmlPanelItem item = Page(name);
        return HarbexSetHtmlPanelList(position, &item);
    }

    HarbexErrorCode SetMovie(const std::string& fileName)
    {
        const ShimrPanelItem item{File(fileName)};
        return HarbexSetShimrPanelList(nullptr, &item);
    }

    // Needs a registration among the recorded calls, since back() of an empty list is undefined,
    // and a record that still exists under that id.
    Service& Newest() { return *host.Record(host.Calls("RegisterExtension").back()); }

    test::TestHost host;
    // A list, because File hands out pointers into these strings. A vector that grows would move
    // them, and short strings keep their text inside the object.
    std::list<std::string> paths;
    std::vector<std::string> menu;
};

// Geometry that is null fails to match and is not read.
MATCHER_P4(IsGeometry, x, y, width, height, "")
{
    return arg && arg->topleftx == x && arg->toplefty == y && arg->width == width && arg->height == height;
}

TEST_F(PanelLists, APageBecomesARecordWithAnIdOfItsOwn)
{
    // The position 1, 2 is not taken over: the record below has 0, 0 with the same width and
    // height.
    HarbexExtensionGeometry size{1, 2, 30, 40};
    HtmlPanelItem second = Page("Second");
    second.scriptPath = File("host.jsx");
    second.extensionData.iconPathDarkNormal = File("dark.png");
    second.extensionData.iconPathNormal = "/no/such.png";
    second.extensionData.defaultGeometry = second.extensionData.minSize = &size;
    const HtmlPanelItem first = Page("First", &second);
    ASSERT_EQ(HarbexSetHtmlPanelList("Tools", &first), 0);

    const auto ids = host.Calls("RegisterExtension");
    // Both pages carry the id "x", and the number at the end keeps the generated ids apart.
    EXPECT_THAT(ids, ElementsAre(MatchesRegex("htmlpanel-x-[0-9]+"), AllOf(Ne(ids[0]), StartsWith("htmlpanel-x-"))));
    // One SetMenu call carries both pages, in the order of the list and at the position given.
    EXPECT_THAT(host.Calls("SetMenu"),
                ElementsAre(AllOf(StartsWith("(null)|Tools|[{menuId: 'htmlpanelmenu-"),
                                  EndsWith("nameUtf8: 'Second',extensionId: '" + ids[1] + "'}]"))));
    const Service& record = Newest();
    EXPECT_TRUE(record.pluginExtension && record.IsHtml());
    EXPECT_EQ(record.extensionData.extensionId, record.id);
    EXPECT_THAT(record.engineId, StartsWith("htmlpanelengine-x-"));
    EXPECT_EQ(record.basePath, test::fs::canonical(host.root.Path()));
    EXPECT_EQ(record.scriptPath, second.scriptPath);
    EXPECT_STREQ(record.extensionData.iconPathDarkNormal, second.extensionData.iconPathDarkNormal);
    // An icon whose file does not exist is dropped, and the page is accepted all the same.
    EXPECT_EQ(record.extensionData.iconPathNormal, nullptr);
    EXPECT_THAT(record.extensionData.defaultGeometry, IsGeometry(0, 0, 30, 40));
    EXPECT_THAT(record.extensionData.minSize, IsGeometry(0, 0, 30, 40));
    EXPECT_EQ(record.extensionData.maxSize, nullptr);
}

TEST_F(PanelLists, AMovieTakesItsNameAndGeometryFromItsFileName)
{
    // The numbers are width, height, x and y. The name ends at the first dot of the file name, and
    // the dot in the folder's name does not disturb it.
    ASSERT_EQ(SetMovie("v1.2/Tools.200_100_10_20.ZBN"), 0);
    EXPECT_THAT(Newest().id, StartsWith("zbnpanel-Tools-"));
    EXPECT_THAT(Newest().GetWindowGeometry(), IsGeometry(10, 20, 200, 100));
    EXPECT_THAT(host.Log(), Not(HasSubstr("Wrong filename format")));

    // 99999999999 does not fit in 32 bits, so the width becomes 300, while the height of 80 is
    // still read.
    ASSERT_EQ(SetMovie("Tools2.99999999999x80.zbn"), 0);
    EXPECT_THAT(Newest().extensionData.defaultGeometry, IsGeometry(0, 0, 300, 80));
    EXPECT_THAT(host.Log(), HasSubstr("Wrong filename format for: 'Tools2'"));
    EXPECT_THAT(menu, ElementsAre("Tools2"));
}

TEST_F(PanelLists, AListReplacesOnlyThePanelsOfItsKind)
{
    auto* services = host.Get<IAppServices>();
    // An ordinary extension's entry comes first, so that the lists have something they must leave
    // in place.
    host.AddRecord("ext").menuEntries.emplace_back("", CreateMenuItem("1", "Extension", "ext"));
    services->AddCustomPlacementItem("");
    services->CreateExtensionMenuList();

    ASSERT_EQ(SetPage("Old"), 0);
    ASSERT_EQ(SetPage("A"), 0);
    EXPECT_THAT(menu, ElementsAre("Extension", "---", "A"));
    ASSERT_EQ(SetMovie("M.zbn"), 0);
    EXPECT_THAT(menu, ElementsAre("Extension", "---", "A", "---", "M"));
    ASSERT_EQ(SetPage("B"), 0);
    EXPECT_THAT(menu, ElementsAre("Extension", "---", "M", "---", "B"));
    ASSERT_EQ(SetPage("C"), 0);
    EXPECT_THAT(menu, ElementsAre("Extension", "---", "M", "---", "C"));

    const auto ids = host.Calls("RegisterExtension");
    // The ids belong to Old, A, M, B and C in that order. Each new page list unregistered the page
    // before it, while the movie, ids[2], stayed. That leaves the extension, M and C: three
    // services.
    EXPECT_THAT(host.Calls("UnregisterExtension"), ElementsAre(ids[0], ids[1], ids[3]));
    EXPECT_EQ(services->GetTotalServices(), 3);
}

TEST_F(PanelLists, NothingChangesWhileAPanelOfTheKindIsLoaded)
{
    ASSERT_EQ(SetPage("A"), 0);
    Newest().loaded = true;
    ASSERT_EQ(SetMovie("M.zbn"), 0);
    Newest().loaded = true;
    host.calls.clear();
    // Each kind has its own code for this refusal. No call reaches the host, so the refusal comes
    // before anything is unregistered.
    EXPECT_EQ(SetPage("B"), 52);
    EXPECT_EQ(SetMovie("N.zbn"), 42);
    EXPECT_THAT(host.calls, IsEmpty());
}

TEST_F(PanelLists, AListOfUnusableItemsKeepsThePreviousPanels)
{
    ASSERT_EQ(SetPage("Kept"), 0);
    host.calls.clear();
    // Each item fails for a different reason: its window type, its file's ending, a missing file
    // and a null path. With no usable item left, the answer is 25.
    HtmlPanelItem items[] = {Page("modal", &items[1]), Page("text", &items[2]), Page("missing", &items[3]),
                             Page("null")};
    items[0].extensionData.windowType = HarbexWindowType_ModalDialog;
    items[1].extensionData.mainUTF8Path = File("page.txt");
    items[2].extensionData.mainUTF8Path = "/no/such.html";
    items[3].extensionData.mainUTF8Path = nullptr;
    EXPECT_EQ(HarbexSetHtmlPanelList(nullptr, items), 25);
    EXPECT_EQ(SetMovie("movie.txt"), 25);
    // An ending alone leaves no name for the panel.
    EXPECT_EQ(SetMovie(".zbn"), 25);
    EXPECT_THAT(host.calls, IsEmpty());
    EXPECT_THAT(host.Log(), HasSubstr("Invalid HTML path : '/no/such.html'. Skipping extension."));

    // The refused list leaves the pages in place, so the movies go beside them.
    ASSERT_EQ(SetMovie("M.zbn"), 0);
    EXPECT_THAT(menu, ElementsAre("Kept", "---", "M"));
    EXPECT_THAT(host.Calls("UnregisterExtension"), IsEmpty());
}

TEST_F(PanelLists, OnlyARefusedMenuFailsTheCall)
{
    // The host's refusal to register is passed over and the record stays, whereas a failing
    // SetMenu below turns into 23.
    host.results["RegisterExtension"] = 20;
    EXPECT_EQ(SetPage("A"), 0);
    EXPECT_EQ(Newest().name, "A");
    host.onSetMenu = [](auto...) { return HarbexErrorCode_unknown; };
    EXPECT_EQ(SetPage("B"), 23);
}

} // namespace
