#pragma once

#include "HarbexSkin.h"
#include "core/IService.h"
#include "host/Service.h"

#include <memory>
#include <string>
#include <vector>

namespace vora {

// The extensions that the host knows, the menus made of them, and the state that the host reports. Main thread only.
// A Service pointer is good until its record is deleted, which any call into the host may bring about.
class IAppServices : public IService {
public:
    static inline IKZString* const ID = "AppServices"_kz;
    static KZRef<IAppServices> Create();

    // The records, in the order they were added. What is not there gives null or -1, and deleting it does nothing.
    virtual Service* AddService(std::unique_ptr<Service> service) = 0;
    virtual void DeleteServiceAt(unsigned index) = 0;
    virtual void UnloadService(const char* id) = 0;
    virtual int GetTotalServices() = 0;
    virtual Service* GetServiceAt(unsigned index) = 0;
    virtual Service* GetServiceWithID(const char* id) = 0;
    virtual int GetIndexofServiceWithID(const char* id) = 0;
    virtual int getActiveScrivoInstances() = 0;
    virtual int getActiveUlvoPlayInstances() = 0;
    // Whether an extension other than the given one, which may be null, has allocated that script engine.
    virtual bool EngineForEngineIDExists(const std::string& engineId, const char* extensionId) = 0;

    // The host's main menu. Only the positions that were added here are filled by CreateExtensionMenuList.
    virtual void AddCustomPlacementItem(const std::string& name) = 0;
    virtual void CreateExtensionMenuList() = 0;
    virtual const std::vector<MainMenuItem>& GetMainMenu() = 0;
    virtual std::string GetFlyoutMenuNameForMenuID(const Service* service, const char* menuId) = 0;
    virtual std::string GetMainMenuNameForMenuID(const Service* service, const char* menuId) = 0;

    // The menu of the panels that the host declares. CreatePluginPanelMenuList starts it with the items of the main
    // menu's default position.
    virtual void CreatePluginPanelMenuList() = 0;
    virtual void AddPluginPanelMenuList(MenuList items, HarbexExtensionPlayerType type) = 0;
    virtual void DeletePluginPanelMenuList(HarbexExtensionPlayerType type) = 0;
    virtual void DeletePluginExtensionMenu() = 0;
    virtual MainMenuItem* GetPluginExtensionMenu() = 0;

    virtual const std::string& GetMainAppId() = 0;
    virtual int GetAppMajorVersion() = 0;
    virtual int GetAppMinorVersion() = 0;
    virtual bool IsAppOnline() = 0;
    virtual void SetAppOnline(bool online) = 0;
    // A copy of the host's skin, good until the next one is set; null before the first.
    virtual const HarbexSkinInfo* GetAppSkinInfo() = 0;
    virtual void SetAppSkinInfo(const HarbexSkinInfo* skin) = 0;
    virtual void SetSupportedWindowTypes(unsigned long types) = 0;

    // The host's players. A version that is null is stored as the empty text.
    virtual const std::string& GetAppYOLEVersion() = 0;
    virtual void SetAppYOLEVersion(const char* version) = 0;
    virtual const std::string& GetAppScrivoShimrVersion() = 0;
    virtual void SetAppScrivoShimrVersion(const char* version) = 0;
    virtual void SetAppUlvoShimrVersion(const char* version) = 0;
    virtual unsigned long getMaxScrivoCount() = 0;
    virtual void SetMaxScrivoCount(unsigned long count) = 0;
    virtual unsigned long getMaxUlvoPlayCount() = 0;
    virtual void SetMaxUlvoPlayCount(unsigned long count) = 0;

    virtual void DeleteDYIInstance() = 0;
};

} // namespace vora
