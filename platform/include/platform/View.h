#pragma once

#include "platform/Input.h"
#include "platform/ViewRef.h"

#include <cstddef>
#include <string_view>

namespace platform {

// Rows of opaque 32-bit pixels (blue, green, red, alpha in memory order), the top row first.
struct Pixels {
    const void* data = nullptr;
    int width = 0;
    int height = 0;
    std::size_t bytesPerRow = 0;
};

// A view that shows pixels made elsewhere and hands its input to a subclass. It may be deleted inside any of its own
// handlers. Locations are measured from its top left. Needs EnsureApplication to have succeeded.
class View {
public:
    explicit View(Size size);
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    ViewHandle Handle() const { return m_widget.Handle(); }
    Size GetSize() const { return m_widget.GetSize(); }
    bool HasFocus() const;
    bool IsInModalWindow() const;

    // Draws the pixels now and whenever needed, one to a point from the top left; no pixels give plain white. They
    // are not copied, so they must stay readable until the next call or the end of the view.
    void ShowPixels(const Pixels& pixels);

protected:
    // These two come after the change, from the main loop, and only with the latest state.
    virtual void OnResize(Size) {}
    virtual void OnFocus(bool /*gained*/) {}

    virtual void OnMouse(const MouseEvent&) {}
    virtual void OnWheel(const WheelEvent&) {}
    virtual void OnKey(const KeyEvent&) {}
    // Text that was composed rather than typed with one key: after a dead key, or in an input method.
    virtual void OnText(std::u16string_view) {}

    // Command-C, -X, -V and -A, and the Delete key, stand for the Edit menu. A command that the view can perform goes
    // to OnEdit; otherwise the key goes to the host's shortcut if there is one, and else to OnKey.
    virtual bool CanEdit(EditCommand) { return false; }
    virtual void OnEdit(EditCommand) {}

private:
    class Widget;
    Widget* GetWidget() const;

    ViewRef m_widget;
};

} // namespace platform
