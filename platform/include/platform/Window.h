#pragma once

#include "platform/ViewRef.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

enum class WindowStyle { Borderless, Titled, Utility };
enum class WindowLevel { Normal, Floating, Modal };

// A top-level window, hidden at first. It may be deleted inside its own close handler, drag or modal session, which
// then ends. Frames and size limits include the window's decoration.
class Window {
public:
    // Null when there is no display.
    static std::unique_ptr<Window> Create(Rect content, WindowStyle style, WindowLevel level);
    virtual ~Window() = default;

    virtual ViewHandle Handle() = 0;

    // The view fills the window and gets its keys. It stays its maker's, and outlives the window.
    virtual void SetContent(ViewHandle view) = 0;
    virtual Size GetContentSize() const = 0;

    virtual Rect GetFrame() const = 0;
    virtual void SetFrame(Rect frame) = 0;
    virtual void Center() = 0;

    // The limits bind the user, not SetFrame.
    virtual Size GetMinSize() const = 0;
    virtual void SetMinSize(Size size) = 0;
    virtual Size GetMaxSize() const = 0;
    virtual void SetMaxSize(Size size) = 0;

    virtual std::string GetTitle() const = 0;
    virtual void SetTitle(std::string_view title) = 0;

    virtual bool IsVisible() const = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsActive() const = 0;
    virtual void Activate() = 0;

    // Out of sight while the application is inactive, but still counted as visible, and back when it is active again.
    // It stays, though, while no window that stays is shown, as the user could not bring the application back then.
    virtual void SetHidesOnDeactivate(bool hides) = 0;

    // Closing hides the window and calls the handler, once until the window is shown again.
    virtual void SetCloseHandler(std::function<void()> handler) = 0;
    virtual void Close() = 0;

    // Activates the window and runs the main loop until it is hidden.
    virtual void RunModal() = 0;

    // Runs the main loop until the left mouse button goes up, and reports how far the mouse is from where it started.
    // The release of the button is delivered afterwards.
    virtual void TrackDrag(std::function<void(Point offset)> onDrag) = 0;
};

} // namespace platform
