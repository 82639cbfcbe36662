#include "extension/DispatchInfoReader.h"

namespace vora::extension {

DispatchInfo DispatchInfoReader::Read(const Elements& dispatchInfos, IKZString* hostName) const
{
    const Elements general(dispatchInfos.Where("Host"_kz, nullptr).First());
    const Elements special(dispatchInfos.Where("Host"_kz, hostName).First());
    DispatchInfo info;
    ReadElement(general, info, info.defaultExtensionData);
    ReadElement(special, info, info.specialExtensionData);
    return info;
}

void DispatchInfoReader::ReadElement(const Elements& element, DispatchInfo& info, IKZString*& extensionData) const
{
    if (element.IsEmpty())
        return;
    info.isDeclared = true;
    extensionData = LocalizeExtensionData((element / "ExtensionData"_kz).First()->Dump());
    ReadResources(element / "Resources"_kz, info);
    ReadLifecycle(element / "Lifecycle"_kz, info);
    ReadUserInterface(element / "UI"_kz, info);
}

void DispatchInfoReader::ReadResources(const Elements& resources, DispatchInfo& info) const
{
    const Elements scriptPath = resources / "ScriptPath"_kz;
    Refine(info.mainPath, (resources / m_format.mainPathElement).Text());
    Refine(info.scriptPath, scriptPath.Text());
    Refine(info.scriptEngine, scriptPath.Attribute("Engine"_kz));
}

void DispatchInfoReader::ReadLifecycle(const Elements& lifecycle, DispatchInfo& info) const
{
    Refine(info.autoVisible, (lifecycle / "AutoVisible"_kz).Text());
    IKZMutableList* types = IKZMutableList::Create();
    for (xml::IXPathNode* event : lifecycle / "StartOn"_kz / "Event"_kz) {
        for (auto* text : Each<xml::IXPathNode>(event->Evaluate("text()"_kz)->GetNodes()))
            types->Add(Localize(text->GetStringValue()));
    }
    if (!types->IsEmpty())
        info.startOn = types;
}

void DispatchInfoReader::ReadUserInterface(const Elements& ui, DispatchInfo& info) const
{
    const Elements menu = ui / "Menu"_kz;
    const Elements geometry = ui / "Geometry"_kz;
    const Elements icons = ui / "Icons"_kz / "Icon"_kz;
    Refine(info.type, (ui / "Type"_kz).Text());
    Refine(info.menu, menu.Text());
    Refine(info.menuPlacement, menu.Attribute("Placement"_kz));
    ReadExtent(geometry / "Size"_kz, info.size);
    ReadExtent(geometry / "MaxSize"_kz, info.maxSize);
    ReadExtent(geometry / "MinSize"_kz, info.minSize);
    for (IExtension::IconType type : m_format.iconTypes)
        Refine(info.iconPaths[type], icons.Where("Type"_kz, GetIconTypeName(type)).Text());
}

void DispatchInfoReader::ReadExtent(const Elements& size, DispatchInfo::Extent& extent) const
{
    Refine(extent.height, (size / "Height"_kz).Text());
    Refine(extent.width, (size / "Width"_kz).Text());
}

void DispatchInfoReader::Refine(IKZString*& field, IKZString* value) const
{
    if (value)
        field = Localize(value);
}

IKZString* DispatchInfoReader::Localize(IKZString* value) const
{
    if (!m_propertiesPath || !value->StartsWith("%"_kz) || value->StartsWith("%%"_kz))
        return value;
    return m_localization->GetLocalizedString(m_propertiesPath, value->Substring(1), value);
}

// The whole content of the element may be one key, whose text is then taken as XML.
IKZString* DispatchInfoReader::LocalizeExtensionData(IKZString* xmlText) const
{
    if (!xmlText || !m_propertiesPath)
        return xmlText;
    IKZMutableString* content = IKZMutableString::Create(xmlText);
    content->ReplaceAll("<ExtensionData>"_kz, ""_kz);
    content->ReplaceAll("</ExtensionData>"_kz, ""_kz);
    IKZString* localized = Localize(content);
    if (localized->Equals(content))
        return xmlText;

    IKZString* result = IKZString::Format("<ExtensionData>%@</ExtensionData>", localized);
    if (!xml::IXPathEvaluator::Evaluator(result->CString())->IsValid())
        KZIllegalArgument::Throw("The xml value is not well formed\n%@", result);
    return result;
}

} // namespace vora::extension
