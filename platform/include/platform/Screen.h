#pragma once

#include "platform/Geometry.h"

#include <optional>

namespace platform {

// These need no display and never connect to one: until there is an application object they answer their defaults.

// The size of the main screen; 0 by 0 by default.
Size MainScreenSize();

// Pixels per point on the screen that holds `point`; 1 by default.
double BackingScaleAt(Point point);

// Each component from 0 to 1.
struct Color {
    double red;
    double green;
    double blue;
};

// The colour of selected controls; none by default.
std::optional<Color> HighlightColor();

} // namespace platform
