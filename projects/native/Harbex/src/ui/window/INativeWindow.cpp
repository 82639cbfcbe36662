#include "ui/window/INativeWindow.h"

#include "ui/window/HtmlPanelNativeWindow.h"
#include "ui/window/PanelNativeWindow.h"

namespace vora::services::ui::window {

std::unique_ptr<INativeWindow> INativeWindow::Create(host::IApplicationCallbacks* callbacks, HarbexWindowType type,
                                                     bool isHtml)
{
    switch (type) {
    case HarbexWindowType_Panel:
        if (isHtml)
            return std::make_unique<HtmlPanelNativeWindow>(callbacks);
        return std::make_unique<PanelNativeWindow>(callbacks);
    case HarbexWindowType_ModalDialog:
        return std::make_unique<ModalNativeWindow>(callbacks);
    case HarbexWindowType_Modeless:
        return std::make_unique<ModelessNativeWindow>(callbacks);
    default:
        return nullptr;
    }
}

bool INativeWindow::Init(const Options& options)
{
    m_options = options;
    return Open(options.bounds);
}

} // namespace vora::services::ui::window
