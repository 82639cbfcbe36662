#include "core/SystemColor.h"

#include "core/Guards.h"
#include "platform/Screen.h"

namespace vora {

bool HarbexSystemColor::getHighlightRGB(colorRGB* out)
{
    const auto color = platform::HighlightColor();
    if (!out || !color)
        return false;
    const auto toByte = [](double component) { return static_cast<uint8_t>(component * 255.0); };
    *out = {toByte(color->red), toByte(color->green), toByte(color->blue)};
    return true;
}

HarbexRGBColor GetSystemHighlightColor()
{
    HarbexSystemColor::colorRGB color{};
    Quietly([&] { HarbexSystemColor::getHighlightRGB(&color); });
    return {static_cast<float>(color.red), static_cast<float>(color.green), static_cast<float>(color.blue), 0};
}

std::string GetSystemHighlightColorString()
{
    const HarbexRGBColor color = GetSystemHighlightColor();
    return ToUTF8(IKZString::FormatRef(R"(<property id="systemHighlightColor"><object>)"
                                       R"(<property id="red"><number>%f</number></property>)"
                                       R"(<property id="green"><number>%f</number></property>)"
                                       R"(<property id="blue"><number>%f</number></property>)"
                                       "</object></property>",
                                       color.red, color.green, color.blue));
}

} // namespace vora
