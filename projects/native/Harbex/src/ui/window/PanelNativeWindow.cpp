/*
 * Runs an extension's panel on a host palette and decides when a closed or hidden palette unloads
 * the extension. Host events enter through HandleQUIBHostEvent; visibility changes and ends of
 * layout are weighed against the unload policy and may lead to Unload, which tells the window
 * delegate at most once. An unload that falls due during a layout is only noted, and the next end
 * of layout carries it out. The menu methods share a depth counter, by which SetMenuBegin finds
 * the submenu to add to.
 */
#include "ui/window/PanelNativeWindow.h"

#include "core/HarbexException.h"

namespace vora::services::ui::window {
namespace {

// Owns the entry. The item keeps its adapter until the end of a callback that clears the menu.
class HarbexUiPanelMenuEntryAdapter {
public:
    explicit HarbexUiPanelMenuEntryAdapter(std::shared_ptr<menu::IMenuEntry> entry) : m_menuEntry(std::move(entry)) {}

    void handleExtensionMenu() const
    {
        if (!m_menuEntry->HasSubMenu())
            m_menuEntry->MenuCallback();
    }

private:
    std::shared_ptr<menu::IMenuEntry> m_menuEntry;
};

struct HarbexUiPanelMenuItem final : platform::MenuItem {
    // The menu methods pass a unique_ptr, which turns into a temporary shared_ptr here. The
    // adapter's copy inside the lambda keeps the entry alive after the constructor returns.
    explicit HarbexUiPanelMenuItem(const std::shared_ptr<menu::IMenuEntry>& entry)
        : MenuItem{entry->GetMenuName(), entry->IsSeparator(), entry->IsEnabled(), entry->IsChecked(),
                   [target = HarbexUiPanelMenuEntryAdapter(entry)] { target.handleExtensionMenu(); }}
    {
    }
};

} // namespace

PanelNativeWindow::~PanelNativeWindow()
{
    // The base class still holds m_palette at this point, so its menu can be reached.
    ClearMenu();
}

bool PanelNativeWindow::Open(Bounds bounds)
{
    constexpr int kInitialSizeRequests = 2;
    if (!OpenPalette(bounds, nullptr, kInitialSizeRequests))
        return false;
    ListenToPalette("cbowcvew");
    ListenToWorkspace("pclw");
    return true;
}

void PanelNativeWindow::CloseWindow()
{
    if (IsSubWindow())
        return m_palette.Close();
    // Unload sets this flag before it calls the delegate, so a close that comes back from there
    // ends here.
    if (m_isUnloaded)
        return;
    // Closing the palette may delete this window. The weak pointer is a local, so it can still be
    // read afterwards, when a member could not.
    const std::weak_ptr<void> lifetime = m_lifetime;
    m_palette.Close();
    if (!lifetime.expired())
        Unload();
}

void PanelNativeWindow::SetWindowVisible(bool visible)
{
    // Set before the palette changes, so that a visibility event raised during the next call
    // already reads the new value.
    m_isHiddenByRequest = !visible;
    PaletteNativeWindow::SetWindowVisible(visible);
}

QUIBStatus PanelNativeWindow::HandleQUIBHostEvent(uint32_t event, Opaque_QUIBDictionary* dictionary)
{
    switch (event) {
    case kQUIBEventVisibilityChanged:
        return OnVisibilityChanged(m_palette.ReadVisibility(dictionary));
    case kQUIBEventLayoutEnded:
        OnLayoutEnded();
        return kQUIBSuccess;
    default:
        return PaletteNativeWindow::HandleQUIBHostEvent(event, dictionary);
    }
}

QUIBStatus PanelNativeWindow::OnVisibilityChanged(bool isVisible)
{
    // With the OnClose policy, a panel hidden through SetWindowVisible(false) stays loaded, while
    // one whose dock closes without such a request is unloaded.
    if (isVisible || !m_palette.IsDockClosed() || !UnloadsWhen(m_isHiddenByRequest))
        return kQUIBEventNotHandled;
    if (m_palette.IsWorkspacePerformingLayout())
        m_isUnloadPending = true;
    else
        Unload();
    return kQUIBSuccess;
}

// The first layout that a panel sees is the one that puts it in place, so its state then says nothing.
void PanelNativeWindow::OnLayoutEnded()
{
    if (std::exchange(m_isUnloadPending, false))
        return Unload();
    // The exchange stands first so that the first layout is recorded even when the palette is not
    // expanded.
    if (!std::exchange(m_hasSeenLayout, true) || !m_palette.IsExpanded())
        return;
    const bool isClosed = m_palette.IsDockClosed();
    // A closed dock counts as a close; an invisible palette in an open dock counts as hidden,
    // which unloads only under OnHide.
    if ((isClosed || !IsWindowVisible()) && UnloadsWhen(!isClosed))
        Unload();
}

bool PanelNativeWindow::UnloadsWhen(bool isOnlyHidden) const
{
    return isOnlyHidden ? GetUnloadPolicy() == HarbexExtensionUnloadPolicy_OnHide
                        : GetUnloadPolicy() != HarbexExtensionUnloadPolicy_Never;
}

void PanelNativeWindow::Unload()
{
    // The policy is tested first, so under Never the flag stays false and CloseWindow keeps
    // closing the palette. The delegate may bring about the deletion of this window, so callers
    // touch no member after this.
    if (GetUnloadPolicy() != HarbexExtensionUnloadPolicy_Never && !std::exchange(m_isUnloaded, true))
        NsNativeWindowDelegate(*this).windowWillClose();
}

// Makes the menu when there is none yet and throws when that fails. ClearMenu and UpdateMenuItem
// use GetMenu instead, and do nothing without a menu.
platform::Menu PanelNativeWindow::RequireMenu() const
{
    const std::optional<platform::Menu> menu = m_palette.GetOrMakeMenu();
    if (!menu)
        HarbexException::Throw(HarbexErrorCode_internalError, "panelControlRef is null");
    return *menu;
}

void PanelNativeWindow::SetMenu(const std::string&, std::unique_ptr<menu::IMenuEntry> entry)
{
    RequireMenu().Add(HarbexUiPanelMenuItem(std::move(entry)));
}

void PanelNativeWindow::SetMenuBegin(std::unique_ptr<menu::IMenuEntry> entry)
{
    platform::Menu menu = RequireMenu();
    // Follows the last submenu once per open level. At depth 2 the entry goes into the last
    // submenu of the root's last submenu.
    for (int level = 0; level < m_menuDepth; ++level)
        menu = menu.LastSubmenu();
    menu.Add(HarbexUiPanelMenuItem(std::move(entry)));
    ++m_menuDepth;
}

void PanelNativeWindow::SetMenuEnd()
{
    // An end without a begin leaves the depth at 0.
    m_menuDepth = std::max(m_menuDepth - 1, 0);
}

void PanelNativeWindow::ClearMenu()
{
    if (const std::optional<platform::Menu> menu = m_palette.GetMenu())
        menu->Clear();
    // Without the reset, a menu cleared between a begin and its end would be rebuilt from a
    // submenu that is gone.
    m_menuDepth = 0;
}

void PanelNativeWindow::UpdateMenuItem(const std::string&, const std::string& label, bool enabled, bool checked)
{
    if (const std::optional<platform::Menu> menu = m_palette.GetMenu())
        menu->Update(label, enabled, checked);
}

} // namespace vora::services::ui::window
