#pragma once

#include "host/IApplicationCallbacks.h"
#include "ui/window/INativeWindow.h"
#include "ui/yole/IYoleStageService.h"

#include <player/OrvlYOLEStage.h>

namespace vora::services::ui::yole {

// Answers the player framework for one stage, whose window it owns until the stage is disconnected. A call into the
// window may delete both the window and this delegate, so nothing follows such a call.
class YoleStageDelegate final : public OrvlYOLEStageDelegateProtocol {
public:
    YoleStageDelegate(std::unique_ptr<window::INativeWindow> window, IYoleStage& stage,
                      host::IApplicationCallbacks* callbacks, IYoleStageService* stageService);

    window::INativeWindow* GetNativeWindow() const { return m_nativeWindow.get(); }

    bool orvlYOLEPlayerRequestNewStage(YOLECocoaPlayerRequestNewStageArgs& args) override;
    std::optional<std::string> orvlYOLEPlayerAppFunction(const std::string& request) override;
    bool orvlYOLEPlayerRequestUrl(YOLECocoaPlayerRequestUrlArgs& args) override;
    bool orvlYOLEStageRequestStartMove() override;
    bool orvlYOLEStageRequestStartResize(uint32_t edgeOrCorner) override;
    void orvlYOLEStageRequestActivate() override;
    void orvlYOLEStageRequestMinimize() override;
    void orvlYOLEStageRequestRestore() override;
    void orvlYOLEStageRequestSize(YOLESize size) override;
    void orvlYOLEStageSetProperty(const OrvlYOLEStageProperty& property) override;
    void orvlYOLEStageGetProperty(OrvlYOLEStageProperty& property) override;
    void orvlYOLEStageDisconnected(OrvlYOLEStage* stage) override;

private:
    std::unique_ptr<window::INativeWindow> OpenWindow(const std::string& stageName);

    std::unique_ptr<window::INativeWindow> m_nativeWindow;
    KZRef<IYoleStageService> m_yoleStageService;
    IYoleStage& m_stage;
    KZRef<host::IApplicationCallbacks> m_applicationCallbacks;
    bool m_hasSetInitialBounds = false;
    int m_boundsSetCount = 0;
};

} // namespace vora::services::ui::yole
