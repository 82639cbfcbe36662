#include "ui/window/PaletteNativeWindow.h"

#include "host/IApplicationCallbacks.h"
#include "platform/Application.h"

namespace vora::services::ui::window {
namespace {

using platform::Size;

Size AtLeast(Size size, Size minimum)
{
    return {std::max(size.width, minimum.width), std::max(size.height, minimum.height)};
}

Size AtMost(Size size, Size maximum)
{
    return {std::min(size.width, maximum.width), std::min(size.height, maximum.height)};
}

} // namespace

PaletteNativeWindow::~PaletteNativeWindow()
{
    m_palette.RemoveHandlers(this, QUIBHostEventHandlerCallback);
    m_content.RemoveFromParent();
}

bool PaletteNativeWindow::OpenPalette(Bounds bounds, HarbexHtmlViewCallbacks* viewCallbacks, int initialSizeRequests)
{
    void* widget = nullptr;
    const bool isGiven = m_callbacks->GetPanel(GetExtensionId(), &widget, viewCallbacks) == HarbexErrorCode_success;
    const std::optional<Palette> palette = isGiven ? Palette::From(widget) : std::nullopt;
    if (!palette) {
        // Without a display, the host could not have made one.
        LogError("Unable to create a panel for %s: the host gave no palette%s", GetExtensionId(),
                 platform::HasDisplay() ? "" : ", since there is no display to make one on");
        return false;
    }
    m_palette = *palette;
    if (m_palette.IsVisible()) {
        m_palette.SetPreferredSize(m_palette.GetSize());
        m_sizeRequestsToSkip = initialSizeRequests;
    } else {
        SetWindowBounds(bounds);
    }
    m_contentSize = m_palette.GetSize();
    return true;
}

void PaletteNativeWindow::ListenToPalette(const std::string& events)
{
    m_palette.InstallHandler(this, QUIBHostEventHandlerCallback, events);
}

void PaletteNativeWindow::ListenToWorkspace(const std::string& events)
{
    m_palette.InstallWorkspaceHandler(this, QUIBHostEventHandlerCallback, events);
}

QUIBStatus PaletteNativeWindow::QUIBHostEventHandlerCallback(uint32_t event, Opaque_QUIBHostEventCallbackContext*,
                                                             void* window, Opaque_QUIBDictionary* dictionary)
{
    return static_cast<PaletteNativeWindow*>(window)->HandleQUIBHostEvent(event, dictionary);
}

QUIBStatus PaletteNativeWindow::HandleQUIBHostEvent(uint32_t event, Opaque_QUIBDictionary*)
{
    if (event != kQUIBEventBoundsChanged)
        return kQUIBEventNotHandled;
    m_content.SetSize(m_palette.GetSize());
    return kQUIBSuccess;
}

void PaletteNativeWindow::SetContent(platform::ViewHandle view)
{
    m_content = platform::ViewRef(view);
    m_content.SetSize(m_palette.GetSize());
    m_content.AddTo(m_palette.View());
    m_content.Focus();
}

void PaletteNativeWindow::SetContentSize(int width, int height)
{
    if (m_sizeRequestsToSkip > 0) {
        --m_sizeRequestsToSkip;
        return;
    }
    m_contentSize = {width > 0 ? width : m_contentSize.width, height > 0 ? height : m_contentSize.height};
    m_palette.SetPreferredSize(m_contentSize);
    m_content.SetSize(m_contentSize);
}

Size PaletteNativeWindow::WithChrome(Size size) const
{
    const Size outer = m_palette.View().GetWindowSize();
    const Size inner = m_palette.GetSize();
    return {size.width + outer.width - inner.width, size.height + outer.height - inner.height};
}

Size PaletteNativeWindow::WithoutChrome(Size size) const
{
    const Size chrome = WithChrome({});
    return {size.width - chrome.width, size.height - chrome.height};
}

INativeWindow::Bounds PaletteNativeWindow::GetWindowBounds() const
{
    const platform::Point origin = m_palette.GetOrigin();
    const Size size = WithChrome(m_palette.GetSize());
    return {origin.x, origin.y, size.width, size.height};
}

void PaletteNativeWindow::SetWindowBounds(Bounds bounds)
{
    const Size size = WithoutChrome({bounds.width, bounds.height});
    m_palette.SetPreferredSize(AtMost(AtLeast(size, m_palette.GetMinimumSize()), m_palette.GetMaximumSize()));
    m_palette.SetOrigin({bounds.x, bounds.y});
}

Size PaletteNativeWindow::GetMaxWindowSize() const
{
    return WithChrome(m_palette.GetMaximumSize());
}

void PaletteNativeWindow::SetMaxWindowSize(Size size)
{
    const Size maximum = WithoutChrome(size);
    m_palette.SetSizes(m_palette.GetMinimumSize(), AtMost(m_palette.GetSize(), maximum), maximum);
}

Size PaletteNativeWindow::GetMinWindowSize() const
{
    return WithChrome(m_palette.GetMinimumSize());
}

void PaletteNativeWindow::SetMinWindowSize(Size size)
{
    const Size minimum = WithoutChrome(size);
    m_palette.SetSizes(minimum, AtLeast(m_palette.GetSize(), minimum), m_palette.GetMaximumSize());
}

void PaletteNativeWindow::SetWindowActive()
{
    // A copy, because the host hears of the palette's appearing and may unload the extension.
    const Palette palette = m_palette;
    palette.Show(true);
    palette.View().ActivateWindow();
}

void PaletteNativeWindow::SetWindowVisible(bool visible)
{
    if (visible)
        m_palette.Show(false);
    else
        m_palette.Hide();
}

INativeWindow::DisplayState PaletteNativeWindow::GetDisplayState() const
{
    return m_palette.IsMinimized() ? DisplayState::Minimized : DisplayState::Normal;
}

} // namespace vora::services::ui::window
