#pragma once

#include "HarbexSkin.h"

#include <cstdint>
#include <string>

namespace vora {

class HarbexSystemColor {
public:
    struct colorRGB {
        uint8_t red;
        uint8_t green;
        uint8_t blue;
    };

    // The colour of a selected control. False, with `out` untouched, when the system has none.
    static bool getHighlightRGB(colorRGB* out);
};

// The same colour in whole numbers from 0 to 255, black when there is none. Its alpha is 0.
HarbexRGBColor GetSystemHighlightColor();

// That colour as the `property` element "systemHighlightColor".
std::string GetSystemHighlightColorString();

} // namespace vora
