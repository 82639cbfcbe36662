#include "core/Reports.h"

#include "core/EnumNames.h"
#include "core/Guards.h"
#include "services/ISkelwinService.h"

#include <functional>

namespace vora::internal {

namespace {

using services::skelwin::ISkelwinService;
using AddEntry = std::function<void(const char* key, const char* value)>;

template <class... Args>
void Info(const char* format, const Args&... args)
{
    LogQuietly(IKZLog::kInfo, format, args...);
}

template <class... Args>
void Debug(const char* format, const Args&... args)
{
    LogQuietly(IKZLog::kDebug, format, args...);
}

const char* TrueOrFalse(bool value)
{
    return value ? "true" : "false";
}

void LogSize(const char* name, const HarbexExtensionGeometry* size)
{
    if (!size)
        return;
    Debug("Extension %s width: %d", name, size->width);
    Debug("Extension %s height: %d", name, size->height);
}

ISkelwinService* FindSkelwin(IServiceContext* context)
{
    try {
        return context->GetService<ISkelwinService>();
    } catch (const services::core::NoSuchServiceException&) {
        return nullptr;
    }
}

// A value that is null ends the report.
void Report(IServiceContext* context, const char* group, const char* kind, const char* subject,
            const std::function<void(const AddEntry&)>& addEntries)
{
    try {
        ISkelwinService* skelwin = FindSkelwin(context);
        if (!skelwin)
            return;
        const int id = skelwin->NewDataGroup("VORA", group, kind);
        addEntries(
            [&](const char* key, const char* value) { skelwin->AddToGroup(id, key, KZNullPtr::CheckNotNull(value)); });
    } catch (...) {
        LogQuietly(IKZLog::kError, "Skelwin service fails to log %s data.", subject);
    }
}

struct Identity {
    const char* id;
    const char* name;
    const char* type;
};

Identity IdentityOf(const Service& service)
{
    const HarbexExtensionData& data = service.extensionData;
    switch (data.inPlayerType) {
    case HarbexExtensionPlayerType_Html:
        return {data.extensionId, data.extensionName, "HTML"};
    case HarbexExtensionPlayerType_UlvoPlay:
        return {data.extensionId, data.extensionName, "ZBN"};
    case HarbexExtensionPlayerType_Scrivo:
        return {service.id.c_str(), service.name.c_str(), "Scrivo"};
    default:
        return {nullptr, nullptr, "Unknown"};
    }
}

} // namespace

void LogSetupParameters(const HarbexHostData& hostData, const HarbexSkinInfo& skinInfo, bool isApplicationOffline)
{
    Info("Macintosh 64-bit Harbex logs");
    Info("----------------------------\n\n");
    Info("HarbexSetup() API called:");
    Info("hostData->appName : %s", hostData.appName);
    Info("hostData->appVersion : %s", hostData.appVersion);
    Info("hostData->locale : %s", hostData.locale);
    Info("hostData->userInterfaceLocale : %s", hostData.userInterfaceLocale);
    Info("hostData->supportedTypes : %d", hostData.supportedTypes);
    Info("hostData->yoleVersion : %s", hostData.yoleVersion);
    Info("hostData->overrideManifestLocation : %s", hostData.overrideManifestLocation);
    Info("isApplicationOffline : %s", TrueOrFalse(isApplicationOffline));
    Info("skinInfo->baseFontSize : %d", skinInfo.baseFontSize);
    Info("skinInfo->baseFontFamily : %s", skinInfo.baseFontFamily);
    if (const HarbexUIColor* color = skinInfo.appBarBackgroundColor) {
        Info("skinInfo->appBarBackgroundColor->antialiasLevel : %s", GetAntialiasLevelStr(color->antialiasLevel));
        Info("skinInfo->appBarBackgroundColor->type : %s", GetColorTypeStr(color->type));
    }
}

void LogExtensionData(const Service& service)
{
    const HarbexExtensionData& data = service.extensionData;
    Debug("Extension inPlayerType : %d", data.inPlayerType);
    Debug("Extension mainUTF8Path : %s", data.mainUTF8Path);
    Debug("Extension iconPathNormal : %s", data.iconPathNormal);
    Debug("Extension iconPathRollOver: %s", data.iconPathRollOver);
    Debug("Extension iconPathDisable: %s", data.iconPathDisable);
    Debug("Extension windowType: %s", GetWindowTypeStr(data.windowType));
    Debug("Extension showWindowOnCreate: %s", TrueOrFalse(data.showWindowOnCreate == 1));
    if (const HarbexExtensionGeometry* geometry = data.defaultGeometry) {
        Debug("Extension defaultGeometry topleftx: %d", geometry->topleftx);
        Debug("Extension defaultGeometry toplefty: %d", geometry->toplefty);
    }
    LogSize("defaultGeometry", data.defaultGeometry);
    LogSize("minSize", data.minSize);
    LogSize("maxSize", data.maxSize);
}

void LogExtensionDetails(const Service& service)
{
    LogExtensionData(service);
    Debug("Extension iconPathDarkNormal : %s", service.extensionData.iconPathDarkNormal);
    Debug("Extension iconPathDarkRollOver: %s", service.extensionData.iconPathDarkRollOver);
}

void ReportHostEnvironment(IServiceContext* context, const HarbexHostData& hostData, const HarbexSkinInfo& skinInfo)
{
    Report(context, "HostEnvironment", "HostEnvironmentInfo", "host environment", [&](const AddEntry& add) {
        add("appName", hostData.appName);
        add("appVersion", hostData.appVersion);
        add("locale", hostData.locale);
        add("userInterfaceLocale", hostData.userInterfaceLocale);
        add("skinInfo_baseFontSize", IKZString::Create(static_cast<double>(skinInfo.baseFontSize))->CString());
        add("skinInfo_baseFontFamily", skinInfo.baseFontFamily);
        if (const HarbexUIColor* color = skinInfo.appBarBackgroundColor) {
            add("skinInfo_appBarBackgroundColor_antialiasLevel", GetAntialiasLevelStr(color->antialiasLevel).c_str());
            add("skinInfo_appBarBackgroundColor_type", GetColorTypeStr(color->type).c_str());
        }
    });
}

void ReportExtensionInfo(const Service& service, IServiceContext* context)
{
    Report(context, "Extension", "ExtensionInfo", "extension", [&](const AddEntry& add) {
        const Identity identity = IdentityOf(service);
        if (identity.id)
            add("id", identity.id);
        if (identity.name)
            add("name", identity.name);
        add("type", identity.type);
        add("windowType", GetWindowTypeStr(service.extensionData.windowType).c_str());
    });
}

} // namespace vora::internal
