#include "host/SkinInfo.h"

#include "core/ResourceUtility.h"

#include <algorithm>

namespace vora {

namespace {

bool IsValidColorInformation(const HarbexUIColor& color)
{
    return color.type >= HarbexColorType_None && color.type <= HarbexColorType_Gradient &&
           color.antialiasLevel >= HarbexAntialiasLevel_None && color.antialiasLevel <= HarbexAntialiasLevel_High;
}

bool IsValidColorAndGradientType(const HarbexUIColor& color)
{
    return color.type != HarbexColorType_Gradient || color.gradientColor.type == HarbexGradientType_Linear;
}

bool IsValidColor(const HarbexUIColor* color)
{
    return color && IsValidColorInformation(*color) && IsValidColorAndGradientType(*color);
}

HarbexGradientColor CopyGradientColor(const HarbexGradientColor& source)
{
    HarbexGradientColor copy{source.type, source.x, source.y, 0, nullptr};
    if (source.stops && source.numStops > 0) {
        auto* stops = new HarbexGradientStop[source.numStops];
        std::copy_n(source.stops, source.numStops, stops);
        copy.stops = stops;
        copy.numStops = source.numStops;
    }
    return copy;
}

const HarbexUIColor* GetHarbexUIColorFromBackgroundColor(const HarbexUIColor& source)
{
    auto copy = std::make_unique<HarbexUIColor>();
    copy->type = source.type;
    copy->antialiasLevel = source.antialiasLevel;
    if (source.type == HarbexColorType_RGB)
        copy->rgbColor = source.rgbColor;
    else if (source.type == HarbexColorType_Gradient)
        copy->gradientColor = CopyGradientColor(source.gradientColor);
    return copy.release();
}

void DeleteBackgroundColor(const HarbexUIColor* color)
{
    if (color && color->type == HarbexColorType_Gradient)
        delete[] color->gradientColor.stops;
    delete color;
}

struct ColorField {
    const HarbexUIColor* HarbexSkinInfo::*color;
    const HarbexUIColor* HarbexSkinInfo::*counterpart;
    const char* space;
    const char* counterpartSpace;
    const char* area;
};

using Skin = HarbexSkinInfo;
constexpr ColorField kColorFields[] = {
    {&Skin::appBarBackgroundColor, &Skin::appBarBackgroundColorSRGB, "RGB", "sRGB", "AppBar"},
    {&Skin::panelBackgroundColor, &Skin::panelBackgroundColorSRGB, "RGB", "sRGB", "Panel"},
    {&Skin::appBarBackgroundColorSRGB, &Skin::appBarBackgroundColor, "sRGB", "RGB", "AppBar"},
    {&Skin::panelBackgroundColorSRGB, &Skin::panelBackgroundColor, "sRGB", "RGB", "Panel"},
};

void CopyColor(const ColorField& field, const HarbexSkinInfo& source, HarbexSkinInfo& copy)
{
    const HarbexUIColor* color = source.*field.color;
    if (!color)
        return;
    LogInfo("Copy %s Background Color Information for %s", field.space, field.area);
    copy.*field.color = GetHarbexUIColorFromBackgroundColor(*color);
    if (source.*field.counterpart)
        return;
    LogInfo("Fallback: Copy %s Background Color Information for %s for %s usage", field.space, field.area,
            field.counterpartSpace);
    copy.*field.counterpart = GetHarbexUIColorFromBackgroundColor(*color);
}

} // namespace

bool IsValidSkinInfo(const HarbexSkinInfo* skin)
{
    if (!skin)
        return false;
    if (skin->appBarBackgroundColor && skin->panelBackgroundColor)
        return IsValidColor(skin->appBarBackgroundColor) && IsValidColor(skin->panelBackgroundColor);
    return IsValidColor(skin->appBarBackgroundColorSRGB) && IsValidColor(skin->panelBackgroundColorSRGB);
}

void SkinInfoDeleter::operator()(HarbexSkinInfo* skin) const
{
    delete[] skin->baseFontFamily;
    for (const ColorField& field : kColorFields)
        DeleteBackgroundColor(skin->*field.color);
    delete skin;
}

SkinInfo CopySkinInfo(const HarbexSkinInfo& skin)
{
    SkinInfo copy(new HarbexSkinInfo{skin.baseFontSize});
    if (skin.baseFontFamily)
        copy->baseFontFamily = harbex::util::ResourceUtility::GetUTF8StringCopy(skin.baseFontFamily);
    for (const ColorField& field : kColorFields)
        CopyColor(field, skin, *copy);
    return copy;
}

} // namespace vora
