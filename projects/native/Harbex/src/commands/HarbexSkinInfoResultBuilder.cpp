#include "commands/HarbexSkinInfoResultBuilder.h"

#include "core/EnumNames.h"
#include "core/ResourceUtility.h"
#include "core/SystemColor.h"

#include <span>

namespace vora::harbex::util {
namespace {

constexpr int kBackgroundGreyPercentage = 100;

void AddComponents(ResultBuilder& builder, const HarbexRGBColor& color)
{
    builder.CreateProperty("red"_kz, color.red);
    builder.CreateProperty("green"_kz, color.green);
    builder.CreateProperty("blue"_kz, color.blue);
}

} // namespace

HarbexSkinInfoResultBuilder::HarbexSkinInfoResultBuilder(ResultBuilder* builder, const HarbexSkinInfo* skin)
    : m_skin(skin), m_builder(builder)
{
}

HarbexSkinInfoResultBuilder::HarbexSkinInfoResultBuilder(std::string& target, const HarbexSkinInfo* skin)
    : m_skin(skin), m_ownBuilder(std::make_unique<ResultBuilder>(target)), m_builder(m_ownBuilder.get())
{
}

void HarbexSkinInfoResultBuilder::CreateSkinInfo()
{
    KZNullPtr::ThrowIfNull(m_skin);
    m_builder->CreateProperty("baseFontFamily"_kz, IKZString::Create(OrEmpty(m_skin->baseFontFamily)));
    m_builder->CreateProperty("baseFontSize"_kz, IKZNumber::Create(static_cast<int32_t>(m_skin->baseFontSize)));
    m_builder->CreateProperty("backgroundGreyPercentage"_kz, IKZNumber::Create(kBackgroundGreyPercentage));
    AddBackgroundColorProperty("appBarBackgroundColor"_kz, m_skin->appBarBackgroundColor);
    AddBackgroundColorProperty("panelBackgroundColor"_kz, m_skin->panelBackgroundColor);
    AddBackgroundColorProperty("appBarBackgroundColorSRGB"_kz, m_skin->appBarBackgroundColorSRGB);
    AddBackgroundColorProperty("panelBackgroundColorSRGB"_kz, m_skin->panelBackgroundColorSRGB);
    AddSystemHighlightColor();
}

void HarbexSkinInfoResultBuilder::AddBackgroundColorProperty(IKZString* id, const HarbexUIColor* color)
{
    if (!color)
        return;
    m_builder->CreateObjectProperty(id, [&] {
        m_builder->CreateProperty("type"_kz, IKZString::Create(GetColorTypeStr(color->type)));
        m_builder->CreateProperty("antiAliasLevel"_kz, IKZString::Create(GetAntialiasLevelStr(color->antialiasLevel)));
        if (color->type == HarbexColorType_Gradient)
            AddGradientProperty(color->gradientColor);
        else if (color->type == HarbexColorType_RGB)
            AddColorProperty(color->rgbColor);
    });
}

void HarbexSkinInfoResultBuilder::AddColorProperty(const HarbexRGBColor& color)
{
    m_builder->CreateObjectProperty("color"_kz, [&] {
        AddComponents(*m_builder, color);
        m_builder->CreateProperty("alpha"_kz, color.alpha);
    });
}

void HarbexSkinInfoResultBuilder::AddGradientProperty(const HarbexGradientColor& gradient)
{
    m_builder->CreateObjectProperty("gradient"_kz, [&] {
        m_builder->CreateProperty("type"_kz, IKZString::Create(GetGradientTypeStr(gradient.type)));
        m_builder->CreateObjectProperty("direction"_kz, [&] {
            m_builder->CreateProperty("x"_kz, gradient.x);
            m_builder->CreateProperty("y"_kz, gradient.y);
        });
        if (gradient.stops)
            AddGradientStopProperty(gradient);
    });
}

void HarbexSkinInfoResultBuilder::AddGradientStopProperty(const HarbexGradientColor& gradient)
{
    const std::span stops(gradient.stops, gradient.numStops);
    m_builder->CreateArrayProperty("stops"_kz, stops, [&](const HarbexGradientStop& stop) {
        m_builder->CreateProperty("offset"_kz, stop.offset);
        AddColorProperty(stop.rgbColor);
    });
}

void HarbexSkinInfoResultBuilder::AddSystemHighlightColor()
{
    m_builder->CreateObjectProperty("systemHighlightColor"_kz,
                                    [&] { AddComponents(*m_builder, GetSystemHighlightColor()); });
}

} // namespace vora::harbex::util
