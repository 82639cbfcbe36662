// The host's look, which extensions ask for in order to blend in.
#pragma once

#include "HarbexBase.h"

HARBEX_ENUM(HarbexColorType){
    HarbexColorType_None = 0,
    HarbexColorType_RGB = 1,
    HarbexColorType_Gradient = 2,
    HarbexColorType_lastValue = 0x7fffffff,
};

HARBEX_ENUM(HarbexAntialiasLevel){
    HarbexAntialiasLevel_None = 0,
    HarbexAntialiasLevel_Medium = 1,
    HarbexAntialiasLevel_High = 2,
    HarbexAntialiasLevel_lastValue = 0x7fffffff,
};

HARBEX_ENUM(HarbexGradientType){
    HarbexGradientType_Linear = 0,
    HarbexGradientType_lastValue = 0x7fffffff,
};

typedef struct HarbexRGBColor {
    float red;
    float green;
    float blue;
    float alpha;
} HarbexRGBColor;

typedef struct HarbexGradientStop {
    float offset;
    HarbexRGBColor rgbColor;
} HarbexGradientStop;

typedef struct HarbexGradientColor {
    HarbexGradientType type;
    float x; // With y, the direction.
    float y;
    uint64_t numStops;
    const HarbexGradientStop* stops; // May be NULL.
} HarbexGradientColor;

typedef struct HarbexUIColor {
    HarbexColorType type; // Says which member of the union is set, if any.
    HarbexAntialiasLevel antialiasLevel;
    union {
        HarbexRGBColor rgbColor;
        HarbexGradientColor gradientColor;
    };
} HarbexUIColor;

// A skin needs both device colours or both sRGB colours. A colour that is NULL takes the value of its counterpart.
typedef struct HarbexSkinInfo {
    uint64_t baseFontSize;
    // May be NULL, but the report of the host for usage reporting then stops here, and each HarbexSetup logs the
    // ERROR "Skelwin service fails to log host environment data.", naming it.
    const char* baseFontFamily;
    const HarbexUIColor* appBarBackgroundColor;
    const HarbexUIColor* panelBackgroundColor;
    const HarbexUIColor* appBarBackgroundColorSRGB;
    const HarbexUIColor* panelBackgroundColorSRGB;
} HarbexSkinInfo;

HARBEX_PIN_SIZE(HarbexRGBColor, 16);
HARBEX_PIN(HarbexRGBColor, green, 4);
HARBEX_PIN(HarbexRGBColor, blue, 8);
HARBEX_PIN(HarbexRGBColor, alpha, 12);

HARBEX_PIN_SIZE(HarbexGradientStop, 20);
HARBEX_PIN(HarbexGradientStop, rgbColor, 4);

HARBEX_PIN_SIZE(HarbexGradientColor, 32);
HARBEX_PIN(HarbexGradientColor, x, 4);
HARBEX_PIN(HarbexGradientColor, y, 8);
HARBEX_PIN(HarbexGradientColor, numStops, 16);
HARBEX_PIN(HarbexGradientColor, stops, 24);

HARBEX_PIN_SIZE(HarbexUIColor, 40);
HARBEX_PIN(HarbexUIColor, antialiasLevel, 4);
HARBEX_PIN(HarbexUIColor, rgbColor, 8);
HARBEX_PIN(HarbexUIColor, gradientColor, 8);

HARBEX_PIN_SIZE(HarbexSkinInfo, 48);
HARBEX_PIN(HarbexSkinInfo, baseFontFamily, 8);
HARBEX_PIN(HarbexSkinInfo, appBarBackgroundColor, 16);
HARBEX_PIN(HarbexSkinInfo, panelBackgroundColor, 24);
HARBEX_PIN(HarbexSkinInfo, appBarBackgroundColorSRGB, 32);
HARBEX_PIN(HarbexSkinInfo, panelBackgroundColorSRGB, 40);
