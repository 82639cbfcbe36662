#include "ui/html/ScriptValues.h"

#include "commands/IExtensionResult.h"
#include "core/ResourceUtility.h"
#include "core/SystemColor.h"
#include "extension/IExtension.h"
#include "extension/IVersion.h"

namespace vora::dom {
namespace {

using extension::IExtension;

IKZNumber* Integer(int64_t value)
{
    return IKZNumber::Create(value);
}

IKZNumber* Real(double value)
{
    return IKZNumber::Create(value);
}

IKZMap* ToObject(const HarbexRGBColor& color)
{
    return MakeObject({{"red"_kz, Real(color.red)},
                       {"green"_kz, Real(color.green)},
                       {"blue"_kz, Real(color.blue)},
                       {"alpha"_kz, Real(color.alpha)}});
}

IKZMap* ToObject(const HarbexGradientStop& stop)
{
    return MakeObject({{"offset"_kz, Real(stop.offset)}, {"color"_kz, ToObject(stop.rgbColor)}});
}

// Pages get the first stop only.
IKZMap* ToObject(const HarbexGradientColor& gradient)
{
    const bool hasStop = gradient.numStops > 0 && gradient.stops;
    return MakeObject({{"type"_kz, Integer(gradient.type)},
                       {"direction"_kz, MakeObject({{"x"_kz, Real(gradient.x)}, {"y"_kz, Real(gradient.y)}})},
                       {"numStops"_kz, Integer(gradient.numStops)},
                       {"arrGradientStop"_kz, hasStop ? ToObject(*gradient.stops) : nullptr}});
}

IKZMap* ToObject(extension::IVersion* version)
{
    if (!version)
        return nullptr;
    return MakeObject({{"major"_kz, Integer(version->GetMajor())},
                       {"minor"_kz, Integer(version->GetMinor())},
                       {"micro"_kz, Integer(version->GetMicro())},
                       {"special"_kz, version->GetSpecial()}});
}

IKZMap* ToObject(extension::IVersionRange* range)
{
    if (!range)
        return nullptr;
    return MakeObject({{"lowerBound"_kz, createBundleMap(range->GetLowerBound())},
                       {"upperBound"_kz, createBundleMap(range->GetUpperBound())}});
}

IKZList* RuntimesToArray(IKZList* runtimes)
{
    IKZMutableList* array = IKZMutableList::Create();
    for (auto* runtime : Each<IExtension::IRuntime>(runtimes))
        array->Add(
            MakeObject({{"name"_kz, runtime->GetName()}, {"versionRange"_kz, ToObject(runtime->GetVersionRange())}}));
    return array;
}

// A map has an order of its own, so each member is written as an object and taken out of its braces.
std::string WriteInOrder(std::initializer_list<Member> members)
{
    std::string text;
    for (const Member& member : members) {
        const std::string object = ToUTF8(JSON::Write(MakeObject({member})));
        if (member.value)
            text += (text.empty() ? "" : ",") + object.substr(1, object.size() - 2);
    }
    return '{' + text + '}';
}

std::string ToJSON(const commands::IExtensionResult& extension)
{
    return WriteInOrder({{"id"_kz, extension.GetId()},
                         {"name"_kz, extension.GetName()},
                         {"mainPath"_kz, extension.GetMainPath()},
                         {"basePath"_kz, extension.GetBasePath()},
                         {"windowType"_kz, extension.GetWindowType()},
                         {"width"_kz, extension.GetWidth()},
                         {"height"_kz, extension.GetHeight()},
                         {"minWidth"_kz, extension.GetMinWidth()},
                         {"minHeight"_kz, extension.GetMinHeight()},
                         {"maxWidth"_kz, extension.GetMaxWidth()},
                         {"maxHeight"_kz, extension.GetMaxHeight()},
                         {"defaultExtensionDataXML"_kz, extension.GetDefaultExtensionData()},
                         {"specialExtensionDataXML"_kz, extension.GetSpecialExtensionData()},
                         {"requiredRuntimeList"_kz, RuntimesToArray(extension.GetRequiredRuntimeList())},
                         {"isAutoVisible"_kz, extension.IsAutoVisible()},
                         {"isPluginExtension"_kz, extension.IsPluginExtension()}});
}

} // namespace

IKZMap* MakeObject(std::initializer_list<Member> members)
{
    IKZMutableMap* object = IKZMutableMap::Create(int(members.size()));
    for (const auto& [name, value] : members) {
        if (value)
            object->Add(name, value);
    }
    return object;
}

IKZMap* createBundleMap(extension::IBound* bound)
{
    if (!bound)
        return nullptr;
    return MakeObject(
        {{"version"_kz, ToObject(bound->GetVersion())}, {"inclusive"_kz, IKZBool::Create(bound->IsInclusive())}});
}

IKZMap* createUIColorMap(const HarbexUIColor* color)
{
    if (!color)
        return nullptr;
    IKZMap* value = nullptr;
    if (color->type == HarbexColorType_RGB)
        value = ToObject(color->rgbColor);
    else if (color->type == HarbexColorType_Gradient)
        value = ToObject(color->gradientColor);
    return MakeObject({{"type"_kz, Integer(color->type)},
                       {"antialiasLevel"_kz, Integer(color->antialiasLevel)},
                       {"color"_kz, value}});
}

IKZMap* SkinToObject(const HarbexSkinInfo* skin)
{
    const HarbexSkinInfo info = skin ? *skin : HarbexSkinInfo{};
    return MakeObject({{"baseFontFamily"_kz, IKZString::Create(OrEmpty(info.baseFontFamily))},
                       {"baseFontSize"_kz, Integer(info.baseFontSize)},
                       {"appBarBackgroundColor"_kz, createUIColorMap(info.appBarBackgroundColor)},
                       {"panelBackgroundColor"_kz, createUIColorMap(info.panelBackgroundColor)},
                       {"appBarBackgroundColorSRGB"_kz, createUIColorMap(info.appBarBackgroundColorSRGB)},
                       {"panelBackgroundColorSRGB"_kz, createUIColorMap(info.panelBackgroundColorSRGB)},
                       {"systemHighlightColor"_kz, ToObject(GetSystemHighlightColor())}});
}

IKZString* ExtensionsToJSON(IKZList* extensions)
{
    std::string text;
    for (const auto* extension : Each<commands::IExtensionResult>(extensions))
        text += (text.empty() ? "" : ",") + ToJSON(*extension);
    return IKZString::Create('[' + text + ']');
}

IKZString* TextsToJSON(IKZMap* texts)
{
    KZNullPtr::CheckNotNull(texts);
    IKZMutableMap* object = IKZMutableMap::Create(texts->Count());
    for (const auto [key, text] : Entries(texts))
        object->Add(key ? key : IKZString::Empty(), text ? text : IKZString::Empty());
    return JSON::Write(object);
}

IKZString* EventToJSON(const event::Event& event, std::string_view data)
{
    return JSON::Write(MakeObject({{"type"_kz, IKZString::Create(event.type)},
                                   {"scope"_kz, Integer(event.scope)},
                                   {"appId"_kz, IKZString::Create(event.appId)},
                                   {"extensionId"_kz, IKZString::Create(event.extensionId)},
                                   {"data"_kz, IKZString::Create(data)}}));
}

} // namespace vora::dom
