#pragma once

#include "ui/window/PaletteNativeWindow.h"

namespace vora::services::ui::window {

// The panel of an HTML extension. It has no flyout menu, and closing it is up to the host.
class HtmlPanelNativeWindow final : public PaletteNativeWindow {
public:
    using PaletteNativeWindow::PaletteNativeWindow;

    void CloseWindow() override;

private:
    bool Open(Bounds bounds) override;

    HarbexHtmlViewCallbacks m_viewCallbacks{};
};

} // namespace vora::services::ui::window
