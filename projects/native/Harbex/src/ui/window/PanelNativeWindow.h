#pragma once

#include "ui/window/PaletteNativeWindow.h"

namespace vora::services::ui::window {

// The panel of a player extension. It has the extension's flyout menu, and unloads the extension when its palette
// closes, though not before the host has finished rearranging its palettes.
class PanelNativeWindow final : public PaletteNativeWindow {
public:
    using PaletteNativeWindow::PaletteNativeWindow;
    ~PanelNativeWindow() override;

    void CloseWindow() override;
    void SetWindowVisible(bool visible) override;

    void SetMenu(const std::string& name, std::unique_ptr<menu::IMenuEntry> entry) override;
    void SetMenuBegin(std::unique_ptr<menu::IMenuEntry> entry) override;
    void SetMenuEnd() override;
    void ClearMenu() override;
    void UpdateMenuItem(const std::string& extensionId, const std::string& label, bool enabled, bool checked) override;

private:
    bool Open(Bounds bounds) override;
    QUIBStatus HandleQUIBHostEvent(uint32_t event, Opaque_QUIBDictionary* dictionary) override;
    QUIBStatus OnVisibilityChanged(bool isVisible);
    void OnLayoutEnded();
    bool UnloadsWhen(bool isOnlyHidden) const;
    void Unload();

    platform::Menu RequireMenu() const;

    bool m_isHiddenByRequest = false;
    bool m_isUnloadPending = false;
    bool m_isUnloaded = false;
    bool m_hasSeenLayout = false;
    // How many entries have begun and not yet ended.
    int m_menuDepth = 0;
    // Lets a call that may have deleted the window find out.
    std::shared_ptr<void> m_lifetime = std::make_shared<char>();
};

} // namespace vora::services::ui::window
