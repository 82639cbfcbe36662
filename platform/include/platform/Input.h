#pragma once

#include "platform/Geometry.h"

#include <cstdint>
#include <string>

namespace platform {

using Modifiers = std::uint64_t;
inline constexpr Modifiers kShiftKey = 1 << 17;
inline constexpr Modifiers kMetaKey = 1 << 18;
inline constexpr Modifiers kAltKey = 1 << 19;
// The key of the application's shortcuts, which is Ctrl.
inline constexpr Modifiers kCommandKey = 1 << 20;
inline constexpr Modifiers kKeypadKey = 1 << 21;

enum class MouseButton { None, Left, Right, Other };

struct MouseEvent {
    enum class Type { Down, Up, Moved, Dragged, Entered, Exited };

    Type type;
    // The button that went down, went up or is being dragged.
    MouseButton button;
    Point location;
    // For Down and Up: 1 for a single click, 2 for a double click, and so on.
    int clickCount;
    Modifiers modifiers;
};

struct WheelEvent {
    Point location;
    // In points; positive towards the left and the top of the content.
    float deltaX;
    float deltaY;
};

// How far one notch of a mouse wheel scrolls.
inline constexpr float kPointsPerWheelNotch = 60;

struct KeyEvent {
    bool isDown;
    // The toolkit's code of the key (a Qt::Key).
    std::int32_t keyCode;
    // Empty for keys that type nothing, such as Shift and the arrows.
    std::u16string characters;
    std::u16string charactersIgnoringModifiers;
    Modifiers modifiers;
};

enum class EditCommand { Copy, Cut, Paste, SelectAll, Delete };

} // namespace platform
