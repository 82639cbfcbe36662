#include "host/PanelLists.h"

#include "core/Paths.h"
#include "core/Reports.h"
#include "core/ResourceUtility.h"
#include "host/IAppServices.h"
#include "host/IApplicationCallbacks.h"
#include "host/IEnvironment.h"
#include "host/PanelRecords.h"

namespace vora::internal {

namespace {

constexpr HarbexExtensionPlayerType kHtml = HarbexExtensionPlayerType_Html;
constexpr HarbexExtensionPlayerType kShimr = HarbexExtensionPlayerType_Scrivo;

struct PanelKind {
    HarbexExtensionPlayerType type;
    HarbexExtensionPlayerType otherType;
    const char* name;
    const char* idPrefix;
    HarbexErrorCode stillOpen;
    // These only grow, so that no id is used twice in one process.
    int panelCounter = 0;
    int engineCounter = 0;
    int menuCounter = 0;
};

PanelKind s_htmlPanels{kHtml, kShimr, "Html", "htmlpanel", HarbexErrorCode_needToClosePreviousHtmlPanels};
PanelKind s_shimrPanels{kShimr, kHtml, "Shimr", "zbnpanel", HarbexErrorCode_needToClosePreviousShimrPanels};

MenuList CreateSeparatorMenuItem()
{
    return CreateMenuItem(nullptr, "---", nullptr);
}

// One call's work of replacing the panels of a kind. Both kinds share one menu.
class PanelList {
public:
    PanelList(IHarbex& harbex, PanelKind& kind, const char* menuPosition)
        : m_appServices(harbex.GetAppServices()),
          m_host(harbex.GetApplicationCallbacks()),
          m_kind(kind),
          m_menuPosition(menuPosition)
    {
    }

    // `addPanels` calls Add for each item.
    HarbexErrorCode Replace(auto addPanels)
    {
        if (!PanelIds(m_kind.type, true).empty())
            return m_kind.stillOpen;
        m_sharesMenu = !PanelIds(m_kind.otherType).empty();
        if (m_sharesMenu) {
            UnregisterPanelServices(m_kind.type);
            m_appServices->DeletePluginPanelMenuList(m_kind.type);
        }
        addPanels();
        return m_hasPanels ? SetMenu() : HarbexErrorCode_unexpectedValue;
    }

    // A null record is skipped. `name` goes into the panel's ids.
    void Add(std::unique_ptr<Service> record, const std::string& name)
    {
        if (!record)
            return;
        AssignIds(*record, name);
        const std::string menuId = Numbered("menu", m_kind.menuCounter);
        MenuList item = CreateMenuItem(menuId.c_str(), record->name.c_str(), record->id.c_str());
        record->menuEntries.emplace_back(OrEmpty(m_menuPosition), CopyMenuList(item.get()));

        if (!std::exchange(m_hasPanels, true))
            PrepareMenu();
        m_appServices->AddPluginPanelMenuList(std::move(item), m_kind.type);
        Register(*m_appServices->AddService(std::move(record)));
    }

private:
    std::string Numbered(const std::string& middle, int& counter) const
    {
        return m_kind.idPrefix + middle + "-" + std::to_string(counter++);
    }

    void AssignIds(Service& record, const std::string& name)
    {
        do
            record.id = Numbered("-" + name, m_kind.panelCounter);
        while (m_appServices->GetServiceWithID(record.id.c_str()));
        record.extensionData.extensionId = harbex::util::ResourceUtility::GetUTF8StringCopy(record.id);
        record.engineId = Numbered("engine-" + name, m_kind.engineCounter);
    }

    bool IsAtDefaultPosition() const { return StringLength(m_menuPosition) == 0; }

    void PrepareMenu()
    {
        if (!m_sharesMenu)
            ClearHostPanelServices();
        if (IsAtDefaultPosition() && m_appServices->GetPluginExtensionMenu()->first)
            m_appServices->AddPluginPanelMenuList(CreateSeparatorMenuItem(), m_kind.type);
    }

    // At the default position the panels' menu takes the place of the extensions', so it starts with their items.
    void ClearHostPanelServices()
    {
        UnregisterPanelServices(m_kind.type);
        m_appServices->DeletePluginExtensionMenu();
        if (IsAtDefaultPosition())
            m_appServices->CreatePluginPanelMenuList();
    }

    std::vector<std::string> PanelIds(HarbexExtensionPlayerType type, bool loadedOnly = false) const
    {
        std::vector<std::string> ids;
        for (unsigned index = 0; const Service* record = m_appServices->GetServiceAt(index); ++index) {
            if (record->pluginExtension && record->extensionData.inPlayerType == type &&
                (record->loaded || !loadedOnly))
                ids.push_back(record->id);
        }
        return ids;
    }

    void UnregisterPanelServices(HarbexExtensionPlayerType type)
    {
        for (const std::string& id : PanelIds(type)) {
            if (m_host->UnregisterExtension(id) != HarbexErrorCode_success)
                LogWarn("Service : %s not unregistered properly.", id);
            m_appServices->UnloadService(id.c_str());
        }
    }

    // The record stays even when the host declines it.
    void Register(Service& record)
    {
        const std::string id = record.id;
        LogInfo("Register Extension called for extension : %s", id);
        LogInfo("----------------------------------------------------------");
        LogExtensionDetails(record);
        if (m_host->RegisterExtension(id, record.extensionType, &record.extensionData) != HarbexErrorCode_success)
            LogWarn("Service : %s not registered properly.", id);
    }

    HarbexErrorCode SetMenu()
    {
        HarbexMenuItem* menu = m_appServices->GetPluginExtensionMenu()->first.get();
        if (m_host->SetMenu("", m_menuPosition, menu) == HarbexErrorCode_success)
            return HarbexErrorCode_success;
        LogWarn("Unable to create Extension Menu for Plugin %s Panels", m_kind.name);
        return HarbexErrorCode_extensionMenuCreationFailed;
    }

    KZRef<IAppServices> m_appServices;
    KZRef<services::host::IApplicationCallbacks> m_host;
    PanelKind& m_kind;
    const char* m_menuPosition;
    bool m_sharesMenu = false;
    bool m_hasPanels = false;
};

} // namespace

HarbexErrorCode SetHtmlPanelList(IHarbex& harbex, const char* menuPosition, const HtmlPanelItem* list)
{
    PanelList panels(harbex, s_htmlPanels, menuPosition);
    return panels.Replace([&] {
        for (const HtmlPanelItem* item = list; item; item = item->next)
            panels.Add(CreateHtmlPanelRecord(*item), OrEmpty(item->extensionData.extensionId));
    });
}

HarbexErrorCode SetShimrPanelList(IHarbex& harbex, const char* menuPosition, const ShimrPanelItem* list)
{
    PanelList panels(harbex, s_shimrPanels, menuPosition);
    return panels.Replace([&] {
        for (const ShimrPanelItem* item = list; item; item = item->next) {
            auto record = CreateShimrPanelRecord(*item, harbex.GetEnvironment()->GetHostDataVersion());
            const std::string name = record ? record->name : "";
            panels.Add(std::move(record), name);
        }
    });
}

} // namespace vora::internal
