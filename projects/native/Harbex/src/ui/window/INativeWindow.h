#pragma once

#include "HarbexHost.h"
#include "platform/ViewRef.h"
#include "ui/menu/IMenuEntry.h"

#include <memory>
#include <string>

namespace vora::services::host {
class IApplicationCallbacks;
}

namespace vora::services::ui::window {

// Posted to the default notification centre, with the INativeWindow as its object, when a sub-window closes.
inline constexpr const char* HarbexUiSubWindowWillCloseNotification = "HarbexUiSubWindowWillCloseNotification";

// The window that shows an extension: a dialog, or a palette of the host. Create it, Init it, give it content, then use
// it. Main thread only.
//
// Closing may unload the extension, and drags and modal sessions run the main loop, so the owner may delete the window
// inside CloseWindow, SetWindowVisible, SetWindowActive, StartMove and StartResize. Their callers must expect that.
class INativeWindow {
public:
    using Bounds = platform::Rect;
    using Size = platform::Size;

    enum class EdgeOrCorner { Top, Bottom, Left, Right, TopLeft, TopRight, BottomLeft, BottomRight, None };
    enum class DisplayState { Normal, Minimized };

    struct Options {
        HarbexWindowType type{};
        std::string extensionId;
        HarbexExtensionUnloadPolicy unloadPolicy{};
        // The hidden window of a player's own stage. Closing it has no consequences.
        bool isMainStageWindow = false;
        Bounds bounds;
        // A further window that an extension opens beside its first.
        bool isSubWindow = false;
    };

    // Null for a type that has no window.
    static std::unique_ptr<INativeWindow> Create(host::IApplicationCallbacks* callbacks, HarbexWindowType type,
                                                 bool isHtml);
    virtual ~INativeWindow() = default;

    // False, with a line in the log, when there is no display or the host gives no palette. The window is then only
    // good for deleting.
    [[nodiscard]] bool Init(const Options& options);

    std::string GetExtensionId() const { return m_options.extensionId; }
    HarbexExtensionUnloadPolicy GetUnloadPolicy() const { return m_options.unloadPolicy; }
    bool IsMainStageWindow() const { return m_options.isMainStageWindow; }
    bool IsSubWindow() const { return m_options.isSubWindow; }

    // Null for a panel.
    virtual platform::ViewHandle GetPlatformWindow() const = 0;
    // The view stays its maker's, and may be deleted before or after the window.
    virtual void SetContent(platform::ViewHandle view) = 0;
    virtual void CloseWindow() = 0;

    // Bounds and size limits include the window's decoration.
    virtual Bounds GetWindowBounds() const = 0;
    virtual void SetWindowBounds(Bounds bounds) = 0;
    virtual Size GetMaxWindowSize() const = 0;
    virtual void SetMaxWindowSize(Size size) = 0;
    virtual Size GetMinWindowSize() const = 0;
    virtual void SetMinWindowSize(Size size) = 0;

    // Showing a modal dialog, through either setter, returns only when it is hidden again.
    virtual bool IsWindowActive() const = 0;
    virtual void SetWindowActive() = 0;
    virtual bool IsWindowAlwaysInFront() const = 0;
    virtual void SetWindowAlwaysInFront(bool inFront) = 0;
    virtual bool IsWindowVisible() const = 0;
    virtual void SetWindowVisible(bool visible) = 0;

    virtual std::string GetWindowTitle() const = 0;
    virtual void SetWindowTitle(const std::string& title) = 0;

    // Follow the mouse until its left button goes up. False when the window cannot be dragged like that.
    virtual bool StartMove() = 0;
    virtual bool StartResize(EdgeOrCorner edge) = 0;

    // A width or height of 0 or less stays as it is.
    virtual void SetContentSize(int width, int height) = 0;
    virtual void CenterWindow() = 0;
    virtual void Minimize() = 0;
    virtual void Restore() = 0;
    virtual DisplayState GetDisplayState() const = 0;

    // Only a player's panel has a menu; other windows drop the entries. SetMenu adds an entry to the top level. The
    // entries given between an entry's SetMenuBegin and its SetMenuEnd make its submenu.
    virtual void SetMenu(const std::string& name, std::unique_ptr<menu::IMenuEntry> entry) = 0;
    virtual void SetMenuBegin(std::unique_ptr<menu::IMenuEntry> entry) = 0;
    virtual void SetMenuEnd() = 0;
    virtual void ClearMenu() = 0;
    virtual void UpdateMenuItem(const std::string& extensionId, const std::string& label, bool enabled,
                                bool checked) = 0;

private:
    // Makes the window, or gets the palette.
    virtual bool Open(Bounds bounds) = 0;

    Options m_options;
};

} // namespace vora::services::ui::window
