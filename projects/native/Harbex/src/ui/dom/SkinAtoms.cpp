#include "ui/dom/SkinAtoms.h"

#include "core/EnumNames.h"
#include "core/SystemColor.h"

#include <span>

namespace vora::dom {

using MiniDOM::Object;

namespace {

YOLEAtom CreateType(const Object& script, const std::string& name, std::vector<YOLEAtom> arguments)
{
    return script.getExtension().asCreate("com.orvel.vora.types." + name, std::move(arguments));
}

YOLEAtom CreateRGBColor(const Object& script, const HarbexRGBColor& color)
{
    return CreateType(script, "RGBColor",
                      {script.double2atom(color.red), script.double2atom(color.green), script.double2atom(color.blue),
                       script.double2atom(color.alpha)});
}

YOLEAtom CreateGradientStops(const Object& script, const HarbexGradientColor& gradient)
{
    std::vector<YOLEAtom> stops;
    for (const HarbexGradientStop& stop : std::span(gradient.stops, gradient.stops ? gradient.numStops : 0)) {
        const YOLEAtom color = CreateRGBColor(script, stop.rgbColor);
        stops.push_back(CreateType(script, "GradientStop", {script.double2atom(stop.offset), color}));
    }
    return script.getExtension().asCreate("Array", stops);
}

YOLEAtom CreateGradientColor(const Object& script, const HarbexGradientColor& gradient)
{
    const YOLEAtom type = script.string2atom(GetGradientTypeStr(gradient.type));
    const YOLEAtom direction = script.getExtension().asCreate(
        "shimr.geom.Point", {script.double2atom(gradient.x), script.double2atom(gradient.y)});
    return CreateType(script, "GradientColor", {type, direction, CreateGradientStops(script, gradient)});
}

YOLEAtom CreateUIColor(const Object& script, const HarbexUIColor* color)
{
    if (!color)
        return script.null();
    YOLEAtom value = script.undefined();
    if (color->type == HarbexColorType_RGB)
        value = CreateRGBColor(script, color->rgbColor);
    else if (color->type == HarbexColorType_Gradient)
        value = CreateGradientColor(script, color->gradientColor);
    return CreateType(script, "UIColor",
                      {script.string2atom(GetColorTypeStr(color->type)),
                       script.string2atom(GetAntialiasLevelStr(color->antialiasLevel)), value});
}

} // namespace

YOLEAtom CreateAppSkinInfo(const Object& script, const HarbexSkinInfo* skin)
{
    if (!skin)
        return script.null();
    std::vector<YOLEAtom> arguments{script.string2atom(skin->baseFontFamily),
                                    script.int2atom(static_cast<int32_t>(skin->baseFontSize))};
    for (const HarbexUIColor* color : {skin->appBarBackgroundColor, skin->panelBackgroundColor,
                                       skin->appBarBackgroundColorSRGB, skin->panelBackgroundColorSRGB})
        arguments.push_back(CreateUIColor(script, color));
    arguments.push_back(CreateRGBColor(script, GetSystemHighlightColor()));
    return CreateType(script, "AppSkinInfo", arguments);
}

} // namespace vora::dom
