#include "ui/menu/IMenuService.h"

#include "Harbex.h"
#include "core/HarbexException.h"
#include "ui/menu/MenuEntry.h"
#include "ui/window/INativeWindow.h"
#include "ui/yole/IYoleStageService.h"

#include <optional>

namespace vora::services::ui::menu {
namespace {

using window::INativeWindow;

// Runs inside the toolkit's event handling, where there is no pool and nobody to catch an exception.
void MenuCall(const std::string& extensionId, const std::optional<std::string>& menuId)
{
    const AutoReleasePoolScope pool;
    try {
        if (extensionId.empty() || !menuId)
            HarbexException::Throw(HarbexErrorCode_internalError, "ExtensionId cannot be empty or null");
        const int result = HarbexMenuCall(extensionId.c_str(), menuId->c_str());
        HarbexException::Assert(result == 0, HarbexErrorCode_internalError, "HarbexMenuCall returned %d", result);
    } catch (const HarbexException& exception) {
        LogError("Error calling MenuCall: %@", exception.GetMessage());
    }
}

std::unique_ptr<IMenuEntry> MakeEntry(const std::string& extensionId, const HarbexMenuItem& item)
{
    const std::string name = item.nameUtf8 ? item.nameUtf8 : "";
    if (name == SeparatorMenuEntry::kName)
        return std::make_unique<SeparatorMenuEntry>(extensionId);
    const auto menuId = item.menuId ? std::optional<std::string>(item.menuId) : std::nullopt;
    return std::make_unique<MenuEntry>(extensionId, name, item.enabled, item.checked, item.submenu != nullptr,
                                       [extensionId, menuId] { MenuCall(extensionId, menuId); });
}

void AddItems(INativeWindow& window, const std::string& extensionId, const HarbexMenuItem* first)
{
    for (const HarbexMenuItem* item = first; item; item = item->next) {
        window.SetMenuBegin(MakeEntry(extensionId, *item));
        AddItems(window, extensionId, item->submenu);
        window.SetMenuEnd();
    }
}

class MenuService final : public IMenuService {
public:
    void Activate(IServiceContext* context) override
    {
        m_stageService = context->GetService<yole::IYoleStageService>();
    }

    void Deactivate(IServiceContext*) override { m_stageService.Reset(); }

    HarbexErrorCode SetMenu(const char* extensionId, const char*, const HarbexMenuItem* menu) override
    {
        return WithWindow(extensionId, [&](INativeWindow& window) {
            window.ClearMenu();
            AddItems(window, extensionId, menu);
        });
    }

    HarbexErrorCode UpdateMenuItem(const char* extensionId, const char* label, bool enabled, bool checked) override
    {
        return WithWindow(extensionId,
                          [&](INativeWindow& window) { window.UpdateMenuItem(extensionId, label, enabled, checked); });
    }

private:
    template <class Function>
    HarbexErrorCode WithWindow(const char* extensionId, Function change)
    {
        const yole::IYoleStage* stage = m_stageService->GetStageByExtensionId(extensionId);
        if (!stage || !stage->GetNativeWindow())
            return HarbexErrorCode_internalError;
        try {
            change(*stage->GetNativeWindow());
            return HarbexErrorCode_success;
        } catch (const HarbexException&) {
            return HarbexErrorCode_internalError;
        }
    }

    KZRef<yole::IYoleStageService> m_stageService;
};

} // namespace

KZRef<IMenuService> IMenuService::Create()
{
    return MakeRef<MenuService>();
}

} // namespace vora::services::ui::menu
