#pragma once

#include "HarbexHost.h"
#include "core/IService.h"
#include "ui/html/ClientEndpoint.h"

namespace vora::services::ui::window {
class INativeWindow;
}

namespace vora::services::ui::html {

class HarbexHtmlIpcServerEndpoint;
class HarbexHtmlView;

// One running HTML extension: its window and view, its engine process and the link to it. Main thread only.
//
// Only the HTML service holds a reference, so that an unload ends all of these at once, even from inside a call of
// the engine or the extension's own modal session.
class IHtmlExtension : public IKZType {
public:
    // `folder` is the one whose signature the caller has checked, and the only one whose documents are shown.
    static KZRef<IHtmlExtension> Create(const HarbexExtensionData& data, std::string folder,
                                        HarbexExtensionUnloadPolicy unloadPolicy, KZRef<IServiceContext> context);

    // Starts the engine and fills the window, which stays hidden until the page is ready.
    virtual HarbexErrorCode Load() = 0;
    virtual void StopServerEndpoint() = 0;
    virtual void ConnectClientEndpoint() = 0;
    virtual HarbexHtmlView* GetHtmlView() = 0;
    // For a modal dialog this returns only when the dialog is over.
    virtual void ActivateWindow() = 0;
    virtual ClientEndpoint GetClientEndpoint() = 0;
    virtual HarbexHtmlIpcServerEndpoint* GetServerEndpoint() = 0;
    virtual window::INativeWindow* GetNativeWindow() = 0;
    // The id, name, main path, window type and size. The pointers are good while this object lives.
    virtual HarbexExtensionData GetExtensionData() = 0;
    // The folder given at creation.
    virtual const std::string& GetFolder() = 0;
    // Empty once the engine has ended.
    virtual std::optional<pid_t> GetEngineId() = 0;
};

} // namespace vora::services::ui::html
