#include "host/PanelRecords.h"

#include "core/Paths.h"
#include "core/ResourceUtility.h"

#include <charconv>

namespace vora::internal {

namespace {

using harbex::util::ResourceUtility;

constexpr int kFirstVersionWithDarkIcons = 2;
constexpr HarbexExtensionGeometry kDefaultShimrGeometry{0, 0, 300, 150};

// The full path of an optional file; empty when there is no such file.
std::string ExistingFile(const char* path)
{
    if (StringLength(path) == 0)
        return {};
    const std::string fullPath = GetFullPath(path);
    return IsValidFile(fullPath, false) ? fullPath : "";
}

const char* CopyIconPath(const char* path)
{
    const std::string file = ExistingFile(path);
    return file.empty() ? nullptr : ResourceUtility::GetUTF8StringCopy(file);
}

// Both kinds of item name their icons alike.
void CopyIcons(const auto& source, HarbexExtensionData& data, bool withDarkIcons)
{
    data.iconPathNormal = CopyIconPath(source.iconPathNormal);
    data.iconPathRollOver = CopyIconPath(source.iconPathRollOver);
    data.iconPathDisable = CopyIconPath(source.iconPathDisable);
    if (withDarkIcons) {
        data.iconPathDarkNormal = CopyIconPath(source.iconPathDarkNormal);
        data.iconPathDarkRollOver = CopyIconPath(source.iconPathDarkRollOver);
    }
}

HarbexExtensionGeometry SizeOf(const HarbexExtensionGeometry* geometry)
{
    return geometry ? HarbexExtensionGeometry{0, 0, geometry->width, geometry->height} : HarbexExtensionGeometry{};
}

HarbexExtensionGeometry* CopySize(const HarbexExtensionGeometry* geometry)
{
    return geometry ? new HarbexExtensionGeometry(SizeOf(geometry)) : nullptr;
}

std::unique_ptr<Service> CreatePanelRecord(HarbexExtensionPlayerType type, const std::string& mainPath,
                                           const char* scriptPath, HarbexExtensionGeometry geometry)
{
    auto record = std::make_unique<Service>();
    record->pluginExtension = true;
    record->windowTypeName = HarbexWindowTypeStrPanel;
    record->basePath = ToUTF8(IKZFile::DirName(IKZString::Create(mainPath)));
    record->scriptPath = ExistingFile(scriptPath);
    record->windowGeometry = geometry;
    record->extensionData.inPlayerType = type;
    record->extensionData.windowType = HarbexWindowType_Panel;
    record->extensionData.mainUTF8Path = ResourceUtility::GetUTF8StringCopy(mainPath);
    record->extensionData.defaultGeometry = new HarbexExtensionGeometry(geometry);
    return record;
}

bool IsValidHtmlPanelPath(const HarbexExtensionData& data)
{
    if (data.windowType != HarbexWindowType_Panel)
        return false;
    return ResourceUtility::IsPageFile(IKZString::Create(ExistingFile(data.mainUTF8Path)));
}

std::string_view FileName(std::string_view fullPath)
{
    return fullPath.substr(fullPath.rfind('/') + 1);
}

// The file's name up to its first dot.
std::string GetFileBaseName(std::string_view fullPath)
{
    const std::string_view name = FileName(fullPath);
    return std::string(name.substr(0, name.find('.')));
}

HarbexExtensionGeometry ParseShimrPanelFileName(std::string_view fullPath)
{
    HarbexExtensionGeometry geometry = kDefaultShimrGeometry;
    std::string_view rest = FileName(fullPath).substr(GetFileBaseName(fullPath).size());
    for (int64_t* field : {&geometry.width, &geometry.height, &geometry.topleftx, &geometry.toplefty}) {
        const size_t start = rest.find_first_of("0123456789");
        if (start == rest.npos) {
            LogWarn("ShimrPanelItem: Wrong filename format for: '%s' - Not all required values set! Filename must look "
                    "like: YourMenuEntry.width_height_posX_posY.zbn",
                    GetFileBaseName(fullPath));
            break;
        }
        // A number that is too large leaves the default.
        int value = static_cast<int>(*field);
        rest.remove_prefix(std::from_chars(&rest[start], rest.data() + rest.size(), value).ptr - rest.data());
        *field = value;
    }
    return geometry;
}

} // namespace

std::unique_ptr<Service> CreateHtmlPanelRecord(const HtmlPanelItem& item)
{
    const HarbexExtensionData& source = item.extensionData;
    if (!IsValidHtmlPanelPath(source)) {
        LogWarn("Invalid HTML path : '%s'. Skipping extension.", source.mainUTF8Path);
        return nullptr;
    }
    auto record = CreatePanelRecord(HarbexExtensionPlayerType_Html, GetFullPath(source.mainUTF8Path), item.scriptPath,
                                    SizeOf(source.defaultGeometry));
    record->name = OrEmpty(source.extensionName);
    record->extensionType = "Trusted";

    HarbexExtensionData& data = record->extensionData;
    data.extensionName = ResourceUtility::GetUTF8StringCopy(record->name);
    data.showWindowOnCreate = source.showWindowOnCreate;
    data.minSize = CopySize(source.minSize);
    data.maxSize = CopySize(source.maxSize);
    CopyIcons(source, data, true);
    return record;
}

std::unique_ptr<Service> CreateShimrPanelRecord(const ShimrPanelItem& item, int hostDataVersion)
{
    if (!item.zbnPath)
        return nullptr;
    const std::string path = GetFullPath(item.zbnPath);
    if (!IsValidFile(path, true)) {
        LogWarn("Invalid ZBN path : '%s'. Skipping extension.", path);
        return nullptr;
    }
    const std::string name = GetFileBaseName(path);
    if (name.empty())
        return nullptr;

    auto record =
        CreatePanelRecord(HarbexExtensionPlayerType_Scrivo, path, item.scriptPath, ParseShimrPanelFileName(path));
    record->name = name;
    record->extensionData.showWindowOnCreate = 1;
    CopyIcons(item, record->extensionData, hostDataVersion >= kFirstVersionWithDarkIcons);
    return record;
}

} // namespace vora::internal
