/*
 * Joins a framework view to the window that shows it and routes the view's events. YoleStage owns
 * the view directly and the window through its delegate, so the window can go while the view and
 * its player remain. Keys that the view passes on end at a responder that swallows them, and in a
 * modal window another responder closes the window on Escape.
 */
#include "ui/yole/IYoleStage.h"

#include "ui/window/NativeWindow.h"
#include "ui/yole/YoleFramework.h"
#include "ui/yole/YoleStageDelegate.h"

namespace vora::services::ui::yole {

namespace {

class HarbexUiOrvlYOLEStageCloseOnEscape final : public OrvlYOLEResponder {
public:
    explicit HarbexUiOrvlYOLEStageCloseOnEscape(IYoleStage& stage) : m_stage(stage) {}

    bool keyDown(const std::string& characters) override
    {
        // Other keys are left unhandled for the next responder. The window is null once the stage
        // is disconnected.
        if (characters != "\x1b" || !m_stage.GetNativeWindow())
            return false;
        const AutoReleasePoolScope pool;
        // Closing may take the stage out of the stage service, but that deletes it on a later pass
        // of the main loop, so this responder, a member of the stage, survives the call.
        m_stage.GetNativeWindow()->CloseWindow();
        return true;
    }

private:
    IYoleStage& m_stage;
};

// Keeps the keys that content does not want from reaching the host's window.
class IgnoreKeyDownNsView final : public OrvlYOLEResponder {
public:
    bool keyDown(const std::string&) override { return true; }
};

class YoleStage final : public IYoleStage {
public:
    // The delegate receives *this before the stage is fully built. That works because its
    // constructor merely stores the reference.
    YoleStage(std::unique_ptr<OrvlYOLEStage> view, std::unique_ptr<window::INativeWindow> window,
              host::IApplicationCallbacks* callbacks, IYoleStageService* stageService)
        : m_delegate(std::move(window), *this, callbacks, stageService), m_view(std::move(view))
    {
        m_view->setStageDelegate(&m_delegate);
        m_view->setNextResponder(&m_ignoreKeyDown);
        if (dynamic_cast<window::ModalNativeWindow*>(m_delegate.GetNativeWindow()))
            m_view->setFirstResponder(&m_closeOnEscape);
    }

    Opaque_YOLEPlayer* GetPlayer() const override { return m_view->player(); }
    OrvlYOLEStage* GetStageView() const override { return m_view.get(); }
    window::INativeWindow* GetNativeWindow() const override { return m_delegate.GetNativeWindow(); }
    // Null stands for the view, so the view keeps its delegate and only the window is given up.
    void Disconnect() override { m_delegate.orvlYOLEStageDisconnected(nullptr); }

private:
    YoleStageDelegate m_delegate;
    HarbexUiOrvlYOLEStageCloseOnEscape m_closeOnEscape{*this};
    IgnoreKeyDownNsView m_ignoreKeyDown;
    // Last, so that it goes before what it points to.
    std::unique_ptr<OrvlYOLEStage> m_view;
};

} // namespace

std::unique_ptr<IYoleStage> IYoleStage::Create(bool debug, IYoleStage* parent,
                                               std::unique_ptr<window::INativeWindow> window,
                                               host::IApplicationCallbacks* callbacks, IYoleStageService* stageService)
{
    // A stage with a parent joins the parent's player.
    const YOLEStageArgs args{.parentPlayer = parent ? parent->GetPlayer() : nullptr, .isDebug = debug};
    std::unique_ptr<OrvlYOLEStage> view(Yole().StageCreate(&args));
    // On refusal the window is destroyed too, as this function owns it by now.
    if (!view) {
        LogError("The player framework gives no stage. A host that names a player version has to initialize it.");
        return nullptr;
    }
    return std::make_unique<YoleStage>(std::move(view), std::move(window), callbacks, stageService);
}

} // namespace vora::services::ui::yole
