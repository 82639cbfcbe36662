#pragma once

#include <algorithm>
#include <cmath>

namespace platform {

// All in points, measured from the top left with y growing downwards.

struct Point {
    double x = 0;
    double y = 0;

    bool operator==(const Point&) const = default;
};

struct Size {
    double width = 0;
    double height = 0;

    bool operator==(const Size&) const = default;
};

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    bool operator==(const Rect&) const = default;
};

// Extensions choose coordinates freely, but a window's pixels must fit in memory and its place in 16 bits.
inline int ToPixels(double coordinate)
{
    constexpr double kLimit = 16384;
    return std::isnan(coordinate) ? 0 : static_cast<int>(std::lround(std::clamp(coordinate, -kLimit, kLimit)));
}

} // namespace platform
