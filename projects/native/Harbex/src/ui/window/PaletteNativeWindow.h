#pragma once

#include "ui/window/NativeWindow.h"
#include "ui/window/Palette.h"

namespace vora::services::ui::window {

// What the panels of player and HTML extensions share: they have no window of their own, and map every operation onto
// a palette of the host. Bounds and size limits include the chrome around the palette.
class PaletteNativeWindow : public NativeWindow {
public:
    using NativeWindow::NativeWindow;
    ~PaletteNativeWindow() override;

    void SetContent(platform::ViewHandle view) override;
    void SetContentSize(int width, int height) override;

    Bounds GetWindowBounds() const override;
    void SetWindowBounds(Bounds bounds) override;
    Size GetMaxWindowSize() const override;
    void SetMaxWindowSize(Size size) override;
    Size GetMinWindowSize() const override;
    void SetMinWindowSize(Size size) override;

    bool IsWindowActive() const override { return m_palette.View().IsWindowActive(); }
    void SetWindowActive() override;
    bool IsWindowVisible() const override { return m_palette.IsVisible(); }
    void SetWindowVisible(bool visible) override;

    std::string GetWindowTitle() const override { return m_palette.GetLabel(); }
    void SetWindowTitle(const std::string& title) override { m_palette.SetLabels(title); }

    bool StartMove() override { return false; }
    bool StartResize(EdgeOrCorner) override { return false; }

    void Minimize() override { m_palette.SetMinimized(true); }
    void Restore() override { m_palette.SetMinimized(false); }
    DisplayState GetDisplayState() const override;

protected:
    // A palette that is on screen already keeps the size that the user gave it: the size requests with which content
    // starts, `initialSizeRequests` of them, are then ignored.
    bool OpenPalette(Bounds bounds, HarbexHtmlViewCallbacks* viewCallbacks, int initialSizeRequests);
    void ListenToPalette(const std::string& events);
    void ListenToWorkspace(const std::string& events);
    virtual QUIBStatus HandleQUIBHostEvent(uint32_t event, Opaque_QUIBDictionary* dictionary);

    Palette m_palette;

private:
    static QUIBStatus QUIBHostEventHandlerCallback(uint32_t event, Opaque_QUIBHostEventCallbackContext*, void* window,
                                                   Opaque_QUIBDictionary* dictionary);

    Size WithChrome(Size size) const;
    Size WithoutChrome(Size size) const;

    platform::ViewRef m_content;
    Size m_contentSize;
    int m_sizeRequestsToSkip = 0;
};

} // namespace vora::services::ui::window
