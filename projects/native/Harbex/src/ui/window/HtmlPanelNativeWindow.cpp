#include "ui/window/HtmlPanelNativeWindow.h"

namespace vora::services::ui::window {

bool HtmlPanelNativeWindow::Open(Bounds bounds)
{
    constexpr int kInitialSizeRequests = 1;
    if (!OpenPalette(bounds, &m_viewCallbacks, kInitialSizeRequests))
        return false;
    ListenToPalette("cbow");
    return true;
}

void HtmlPanelNativeWindow::CloseWindow()
{
    if (m_viewCallbacks.close)
        m_viewCallbacks.close(GetExtensionId().c_str());
}

} // namespace vora::services::ui::window
