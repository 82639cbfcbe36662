#pragma once

#include "core/Foundation.h"
#include "platform/Window.h"
#include "ui/window/INativeWindow.h"

namespace vora::services::ui::window {

// What follows from closing: a sub-window is announced, and any other window unloads its extension if the policy says
// so. Either may delete the window.
class NsNativeWindowDelegate {
public:
    explicit NsNativeWindowDelegate(INativeWindow& nativeWindow) : m_nativeWindow(nativeWindow) {}

    void windowWillClose() const;

private:
    INativeWindow& m_nativeWindow;
};

// A borderless window of its own, and the base of every other kind.
class NativeWindow : public INativeWindow {
public:
    explicit NativeWindow(host::IApplicationCallbacks* callbacks);
    ~NativeWindow() override;

    platform::ViewHandle GetPlatformWindow() const override;
    void SetContent(platform::ViewHandle view) override;
    void CloseWindow() override;

    Bounds GetWindowBounds() const override;
    void SetWindowBounds(Bounds bounds) override;
    Size GetMaxWindowSize() const override;
    void SetMaxWindowSize(Size size) override;
    Size GetMinWindowSize() const override;
    void SetMinWindowSize(Size size) override;

    bool IsWindowActive() const override;
    void SetWindowActive() override;
    bool IsWindowAlwaysInFront() const override { return false; }
    void SetWindowAlwaysInFront(bool) override {}
    bool IsWindowVisible() const override;
    void SetWindowVisible(bool visible) override;

    std::string GetWindowTitle() const override;
    void SetWindowTitle(const std::string& title) override;

    bool StartMove() override;
    bool StartResize(EdgeOrCorner edge) override;

    void SetContentSize(int width, int height) override;
    void CenterWindow() override;
    void Minimize() override {}
    void Restore() override {}
    DisplayState GetDisplayState() const override { return DisplayState::Normal; }

    void SetMenu(const std::string&, std::unique_ptr<menu::IMenuEntry>) override {}
    void SetMenuBegin(std::unique_ptr<menu::IMenuEntry>) override {}
    void SetMenuEnd() override {}
    void ClearMenu() override {}
    void UpdateMenuItem(const std::string&, const std::string&, bool, bool) override {}

protected:
    bool Open(Bounds bounds) override;
    virtual platform::WindowStyle GetWindowStyle() const { return platform::WindowStyle::Borderless; }
    virtual platform::WindowLevel GetWindowLevel() const { return platform::WindowLevel::Normal; }

    KZRef<host::IApplicationCallbacks> m_callbacks;
    // Null for a panel.
    std::unique_ptr<platform::Window> m_window;
};

class ModalNativeWindow final : public NativeWindow {
public:
    using NativeWindow::NativeWindow;

    void SetWindowActive() override;
    void SetWindowVisible(bool visible) override;

private:
    platform::WindowStyle GetWindowStyle() const override { return platform::WindowStyle::Titled; }
    platform::WindowLevel GetWindowLevel() const override { return platform::WindowLevel::Modal; }
};

class ModelessNativeWindow final : public NativeWindow {
public:
    using NativeWindow::NativeWindow;

private:
    platform::WindowStyle GetWindowStyle() const override { return platform::WindowStyle::Utility; }
    platform::WindowLevel GetWindowLevel() const override { return platform::WindowLevel::Floating; }
};

} // namespace vora::services::ui::window
