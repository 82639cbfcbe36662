#include "host/IAppServices.h"

#include "core/ResourceUtility.h"
#include "host/IEnvironment.h"
#include "host/MenuComparator.h"
#include "host/SkinInfo.h"
#include "services/IDYServiceManager.h"

#include <algorithm>
#include <map>

namespace vora {

namespace {

int VersionPart(IKZString* version, int index)
{
    IKZList* parts = version->Split("."_kz);
    return index < parts->Count() ? KZDynamicCast<IKZString>(parts->Get(index))->IntValue() : 0;
}

class AppServices final : public IAppServices {
public:
    void Activate(IServiceContext* context) override
    {
        auto* environment = context->GetService<services::host::IEnvironment>();
        m_serviceManager = context->GetService<services::dyi::IDYServiceManager>();
        m_mainAppId = ToUTF8(environment->GetAppId());
        m_uiLocale = ToUTF8(environment->GetUserInterfaceLocale());
        m_appMajorVersion = VersionPart(environment->GetAppVersion(), 0);
        m_appMinorVersion = VersionPart(environment->GetAppVersion(), 1);
    }

    void Deactivate(IServiceContext*) override
    {
        m_mainMenu.clear();
        DeletePluginExtensionMenu();
        m_skinInfo.reset();
        m_services.clear();
    }

    Service* AddService(std::unique_ptr<Service> service) override
    {
        KZNullPtr::ThrowIfNull(service.get());
        return m_services.emplace_back(std::move(service)).get();
    }

    void DeleteServiceAt(unsigned index) override
    {
        if (index < m_services.size())
            m_services.erase(m_services.begin() + index);
    }

    void UnloadService(const char* id) override { DeleteServiceAt(IndexOf(id)); }
    int GetTotalServices() override { return static_cast<int>(m_services.size()); }
    Service* GetServiceAt(unsigned index) override
    {
        return index < m_services.size() ? m_services[index].get() : nullptr;
    }
    Service* GetServiceWithID(const char* id) override { return GetServiceAt(IndexOf(id)); }

    int GetIndexofServiceWithID(const char* id) override
    {
        const unsigned index = IndexOf(id);
        return index < m_services.size() ? static_cast<int>(index) : -1;
    }

    int getActiveScrivoInstances() override { return CountActivePlayers(HarbexExtensionPlayerType_Scrivo); }
    int getActiveUlvoPlayInstances() override { return CountActivePlayers(HarbexExtensionPlayerType_UlvoPlay); }

    bool EngineForEngineIDExists(const std::string& engineId, const char* extensionId) override
    {
        return !engineId.empty() && std::ranges::any_of(m_services, [&](const auto& service) {
            return service->engineAllocated && service->engineId == engineId &&
                   (!extensionId || service->id != extensionId);
        });
    }

    void AddCustomPlacementItem(const std::string& name) override
    {
        if (!FindPosition(name))
            m_mainMenu.emplace_back(name);
    }

    void CreateExtensionMenuList() override
    {
        try {
            for (const Service* service : ServicesInMenuOrder()) {
                for (const MainMenuItem& entry : service->menuEntries)
                    AddMainMenuItem(entry);
            }
        } catch (...) {
            LogError("Registering the extensions in the menu failed");
        }
    }

    const std::vector<MainMenuItem>& GetMainMenu() override { return m_mainMenu; }

    std::string GetFlyoutMenuNameForMenuID(const Service* service, const char* menuId) override
    {
        return GetMenuNameForMenuID(service ? service->flyoutMenu.get() : nullptr, menuId);
    }

    std::string GetMainMenuNameForMenuID(const Service* service, const char* menuId) override
    {
        std::string name;
        for (size_t i = 0; service && i < service->menuEntries.size() && name.empty(); ++i)
            name = GetMenuNameForMenuID(service->menuEntries[i].first.get(), menuId);
        return name;
    }

    void CreatePluginPanelMenuList() override
    {
        const MainMenuItem* position = FindPosition("");
        if (!position || !position->first)
            return;
        DeletePluginExtensionMenu();
        m_pluginExtensionMenu.Append(CopyMenuList(position->first.get()));
    }

    void AddPluginPanelMenuList(MenuList items, HarbexExtensionPlayerType type) override
    {
        if (type == HarbexExtensionPlayerType_Scrivo || type == HarbexExtensionPlayerType_Html) {
            for (const HarbexMenuItem* item = items.get(); item; item = item->next)
                m_panelMenuItems[item] = type;
        }
        m_pluginExtensionMenu.Append(std::move(items));
    }

    void DeletePluginPanelMenuList(HarbexExtensionPlayerType type) override
    {
        for (MenuList rest = std::move(m_pluginExtensionMenu.first); rest;) {
            MenuList item = std::move(rest);
            rest.reset(std::exchange(item->next, nullptr));
            const auto panel = m_panelMenuItems.find(item.get());
            if (panel != m_panelMenuItems.end() && panel->second == type)
                m_panelMenuItems.erase(panel);
            else
                m_pluginExtensionMenu.Append(std::move(item));
        }
        if (!m_pluginExtensionMenu.first)
            DeletePluginExtensionMenu();
    }

    void DeletePluginExtensionMenu() override
    {
        m_pluginExtensionMenu = MainMenuItem();
        m_panelMenuItems.clear();
    }

    MainMenuItem* GetPluginExtensionMenu() override { return &m_pluginExtensionMenu; }

    const std::string& GetMainAppId() override { return m_mainAppId; }
    int GetAppMajorVersion() override { return m_appMajorVersion; }
    int GetAppMinorVersion() override { return m_appMinorVersion; }
    bool IsAppOnline() override { return m_online; }
    void SetAppOnline(bool online) override { m_online = online; }
    const HarbexSkinInfo* GetAppSkinInfo() override { return m_skinInfo.get(); }
    void SetSupportedWindowTypes(unsigned long types) override { m_supportedWindowTypes = types; }

    void SetAppSkinInfo(const HarbexSkinInfo* skin) override
    {
        if (skin)
            m_skinInfo = CopySkinInfo(*skin);
    }

    const std::string& GetAppYOLEVersion() override { return m_appYoleVersion; }
    void SetAppYOLEVersion(const char* version) override { m_appYoleVersion = OrEmpty(version); }
    const std::string& GetAppScrivoShimrVersion() override { return m_appScrivoShimrVersion; }
    void SetAppScrivoShimrVersion(const char* version) override { m_appScrivoShimrVersion = OrEmpty(version); }
    void SetAppUlvoShimrVersion(const char* version) override { m_appUlvoShimrVersion = OrEmpty(version); }
    unsigned long getMaxScrivoCount() override { return m_maxScrivoCount; }
    void SetMaxScrivoCount(unsigned long count) override { m_maxScrivoCount = count; }
    unsigned long getMaxUlvoPlayCount() override { return m_maxUlvoPlayCount; }
    void SetMaxUlvoPlayCount(unsigned long count) override { m_maxUlvoPlayCount = count; }

    void DeleteDYIInstance() override { m_serviceManager->DeleteDYIInstance(); }

private:
    // The number of records when none has the id.
    unsigned IndexOf(const char* id) const
    {
        const std::string_view wanted = OrEmpty(id);
        const auto found = std::ranges::find_if(m_services, [&](const auto& service) { return service->id == wanted; });
        return static_cast<unsigned>(found - m_services.begin());
    }

    int CountActivePlayers(HarbexExtensionPlayerType type) const
    {
        return static_cast<int>(std::ranges::count_if(m_services, [&](const auto& service) {
            return service->playerActive && service->extensionData.inPlayerType == type;
        }));
    }

    MainMenuItem* FindPosition(const std::string& name)
    {
        const auto found = std::ranges::find(m_mainMenu, name, &MainMenuItem::name);
        return found == m_mainMenu.end() ? nullptr : &*found;
    }

    std::vector<const Service*> ServicesInMenuOrder() const
    {
        std::vector<const Service*> services;
        for (const auto& service : m_services) {
            if (!service->menuEntries.empty())
                services.push_back(service.get());
        }
        std::ranges::stable_sort(services, MenuComparator(m_uiLocale));
        return services;
    }

    void AddMainMenuItem(const MainMenuItem& entry)
    {
        if (MainMenuItem* position = FindPosition(entry.name))
            position->Append(CopyMenuList(entry.first.get()));
    }

    KZRef<services::dyi::IDYServiceManager> m_serviceManager;
    std::vector<std::unique_ptr<Service>> m_services;
    std::vector<MainMenuItem> m_mainMenu;
    MainMenuItem m_pluginExtensionMenu;
    // Which kind of panel list each item of that menu came with.
    std::map<const HarbexMenuItem*, HarbexExtensionPlayerType> m_panelMenuItems;

    std::string m_mainAppId;
    std::string m_uiLocale;
    int m_appMajorVersion = 0;
    int m_appMinorVersion = 0;
    bool m_online = false;
    SkinInfo m_skinInfo;
    unsigned long m_supportedWindowTypes = 0;

    std::string m_appYoleVersion;
    std::string m_appScrivoShimrVersion;
    std::string m_appUlvoShimrVersion;
    unsigned long m_maxScrivoCount = 0;
    unsigned long m_maxUlvoPlayCount = 0;
};

} // namespace

KZRef<IAppServices> IAppServices::Create()
{
    return MakeRef<AppServices>();
}

} // namespace vora
