/*
 * Builds a player around a window that serves only to hold its main stage. Create initialises the
 * window, hands it to a stage without a parent, and wraps that stage in a YolePlayer, which then
 * owns stage and window together.
 */
#include "ui/yole/IYolePlayer.h"

#include "ui/window/NativeWindow.h"
#include "ui/yole/YoleFramework.h"

namespace vora::services::ui::yole {

namespace {

class YolePlayer final : public IYolePlayer {
public:
    explicit YolePlayer(std::unique_ptr<IYoleStage> stage) : m_stage(std::move(stage))
    {
        // The view can be put in the window only now, since the stage had to exist first to supply
        // it.
        m_stage->GetNativeWindow()->SetContent(m_stage->GetStageView()->view());
        Yole().PlayerChangeAttributes(m_stage->GetPlayer(), kYOLEAttributeCallApplication | kYOLEAttributeLoadFiles, 0);
    }

    Opaque_YOLEPlayer* GetPlayer() const override { return m_stage->GetPlayer(); }

private:
    std::unique_ptr<IYoleStage> m_stage;
};

} // namespace

std::unique_ptr<IYolePlayer> IYolePlayer::Create(HarbexExtensionUnloadPolicy unloadPolicy, bool debug,
                                                 host::IApplicationCallbacks* callbacks,
                                                 IYoleStageService* stageService)
{
    auto hiddenWindow = std::make_unique<window::NativeWindow>(callbacks);
    if (!hiddenWindow->Init({.type = HarbexWindowType_Panel,
                             .extensionId = kStageManagerCallerId,
                             .unloadPolicy = unloadPolicy,
                             .isMainStageWindow = true,
                             .bounds = {0, 0, 200, 200}}))
        return nullptr;
    // The stage takes over the window, so when the framework refuses, the window is destroyed
    // along with the attempt.
    auto stage = IYoleStage::Create(debug, nullptr, std::move(hiddenWindow), callbacks, stageService);
    return stage ? std::make_unique<YolePlayer>(std::move(stage)) : nullptr;
}

} // namespace vora::services::ui::yole
