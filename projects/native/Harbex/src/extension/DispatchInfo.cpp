#include "extension/DispatchInfo.h"

#include <algorithm>

namespace vora::extension {

namespace {

template <class... Args>
bool Check(bool holds, const char* complaint, const Args&... args)
{
    if (!holds)
        LogDebug(complaint, args...);
    return holds;
}

// Whether the path starts in the extension's folder and never leaves it.
bool IsValidRelativePath(IKZString* path)
{
    if (!path)
        return true;
    int depth = 0;
    for (IKZString* piece : Each<IKZString>(path->Split("/"_kz))) {
        if (!piece->IsEmpty() && !piece->Equals("."_kz))
            depth += piece->Equals(".."_kz) ? -1 : 1;
        if (depth < 0)
            return false;
    }
    return path->StartsWith("./"_kz);
}

bool IsValidInteger(IKZString* text)
{
    try {
        return !text || text->ParseInt() >= 0;
    } catch (const KZException&) {
        return false;
    }
}

bool IsOneOf(IKZString* text, std::span<IKZString* const> choices)
{
    return std::ranges::any_of(choices, [text](IKZString* choice) { return choice->Equals(text); });
}

bool CheckIcons(const DispatchInfo& info)
{
    return std::ranges::all_of(IExtension::kIconTypes, [&](IExtension::IconType type) {
        return Check(IsValidRelativePath(info.iconPaths[type]), "IconPath (%@) is not properly defined (%s)",
                     GetIconTypeName(type), info.iconPaths[type]);
    });
}

bool CheckExtent(const DispatchInfo::Extent& extent, const char* prefix)
{
    return Check(IsValidInteger(extent.width), "%sWidth is not properly defined (%s)", prefix, extent.width) &&
           Check(IsValidInteger(extent.height), "%sHeight is not properly defined (%s)", prefix, extent.height) &&
           Check(!extent.height == !extent.width, "%sHeight and %sWidth must be declared both or not at all", prefix,
                 prefix);
}

// Not IKZFile::Join, for which the rest of ".//etc" would be an absolute path.
IKZString* ToAbsolutePath(IKZString* basePath, IKZString* relativePath)
{
    return relativePath ? basePath->Concat(relativePath->Substring(1)) : nullptr;
}

IExtension::ISize* ToSize(const DispatchInfo::Extent& extent)
{
    if (!extent.height)
        return nullptr;
    return IExtension::ISize::Size(IKZNumber::Create(extent.height->ParseInt()),
                                   IKZNumber::Create(extent.width->ParseInt()));
}

} // namespace

bool DispatchInfo::IsComplete(const ManifestFormat& format) const
{
    return Check(isDeclared, "Missing DispatchInfo detected") &&
           Check(mainPath, "Missing %s detected", format.mainPathLabel) && Check(type, "Missing UI type detected") &&
           Check(IsValidRelativePath(mainPath), "%s is not properly defined (%s)", format.mainPathLabel, mainPath) &&
           Check(IsValidRelativePath(scriptPath), "ScriptPath is not properly defined (%s)", scriptPath) &&
           CheckIcons(*this) && CheckExtent(size, "") && CheckExtent(maxSize, "Max") && CheckExtent(minSize, "Min") &&
           Check(IsOneOf(type, format.windowTypes), "Type is not properly defined (%s)", type) &&
           Check(!autoVisible || IsOneOf(autoVisible, std::array{"true"_kz, "false"_kz}),
                 "Visble is not properly defined (%s)", autoVisible);
}

IExtension::Fields DispatchInfo::ToFields(IKZString* basePath) const
{
    IExtension::Fields fields{.basePath = basePath,
                              .mainPath = ToAbsolutePath(basePath, mainPath),
                              .scriptPath = ToAbsolutePath(basePath, scriptPath),
                              .scriptEngineId = scriptEngine,
                              .autoVisible = IKZBool::Create(!autoVisible || autoVisible->Equals("true"_kz)),
                              .startOn = startOn,
                              .type = type,
                              .menu = menu,
                              .menuPlacement = menuPlacement,
                              .size = ToSize(size),
                              .maxSize = ToSize(maxSize),
                              .minSize = ToSize(minSize),
                              .defaultExtensionData = defaultExtensionData,
                              .specialExtensionData = specialExtensionData};
    for (IExtension::IconType iconType : IExtension::kIconTypes)
        fields.iconPaths[iconType] = ToAbsolutePath(basePath, iconPaths[iconType]);
    return fields;
}

} // namespace vora::extension
