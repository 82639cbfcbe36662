#include "core/Reports.h"

#include "core/EnumNames.h"
#include "services/ISkelwinService.h"

#include <functional>

namespace vora::internal {

namespace {

using services::skelwin::ISkelwinService;
using AddEntry = std::function<void(const char* key, const char* value)>;

const char* TrueOrFalse(bool value)
{
    return value ? "true" : "false";
}

void LogSize(const char* name, const HarbexExtensionGeometry* size)
{
    if (!size)
        return;
    LogDebug("Extension %s width: %d", name, size->width);
    LogDebug("Extension %s height: %d", name, size->height);
}

ISkelwinService* FindSkelwin(IServiceContext* context)
{
    try {
        return context->GetService<ISkelwinService>();
    } catch (const services::core::NoSuchServiceException&) {
        return nullptr;
    }
}

// A value that is null ends the report, and the line that says so names it: the host may leave some texts out.
void Report(IServiceContext* context, const char* group, const char* kind, const char* subject,
            const std::function<void(const AddEntry&)>& addEntries)
{
    const char* missing = nullptr;
    try {
        ISkelwinService* skelwin = FindSkelwin(context);
        if (!skelwin)
            return;
        const int id = skelwin->NewDataGroup("VORA", group, kind);
        addEntries([&](const char* key, const char* value) {
            if (!value)
                missing = key;
            skelwin->AddToGroup(id, key, KZNullPtr::CheckNotNull(value));
        });
    } catch (...) {
        if (missing)
            LogError("Skelwin service fails to log %s data. It stops at %s, which is NULL.", subject, missing);
        else
            LogError("Skelwin service fails to log %s data.", subject);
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
    LogInfo("Macintosh 64-bit Harbex logs");
    LogInfo("----------------------------\n\n");
    LogInfo("HarbexSetup() API called:");
    LogInfo("hostData->appName : %s", hostData.appName);
    LogInfo("hostData->appVersion : %s", hostData.appVersion);
    LogInfo("hostData->locale : %s", hostData.locale);
    LogInfo("hostData->userInterfaceLocale : %s", hostData.userInterfaceLocale);
    LogInfo("hostData->supportedTypes : %d", hostData.supportedTypes);
    LogInfo("hostData->yoleVersion : %s", hostData.yoleVersion);
    LogInfo("hostData->overrideManifestLocation : %s", hostData.overrideManifestLocation);
    LogInfo("isApplicationOffline : %s", TrueOrFalse(isApplicationOffline));
    LogInfo("skinInfo->baseFontSize : %d", skinInfo.baseFontSize);
    LogInfo("skinInfo->baseFontFamily : %s", skinInfo.baseFontFamily);
    if (const HarbexUIColor* color = skinInfo.appBarBackgroundColor) {
        LogInfo("skinInfo->appBarBackgroundColor->antialiasLevel : %s", GetAntialiasLevelStr(color->antialiasLevel));
        LogInfo("skinInfo->appBarBackgroundColor->type : %s", GetColorTypeStr(color->type));
    }
}

void LogExtensionData(const Service& service)
{
    const HarbexExtensionData& data = service.extensionData;
    LogDebug("Extension inPlayerType : %d", data.inPlayerType);
    LogDebug("Extension mainUTF8Path : %s", data.mainUTF8Path);
    LogDebug("Extension iconPathNormal : %s", data.iconPathNormal);
    LogDebug("Extension iconPathRollOver: %s", data.iconPathRollOver);
    LogDebug("Extension iconPathDisable: %s", data.iconPathDisable);
    LogDebug("Extension windowType: %s", GetWindowTypeStr(data.windowType));
    LogDebug("Extension showWindowOnCreate: %s", TrueOrFalse(data.showWindowOnCreate == 1));
    if (const HarbexExtensionGeometry* geometry = data.defaultGeometry) {
        LogDebug("Extension defaultGeometry topleftx: %d", geometry->topleftx);
        LogDebug("Extension defaultGeometry toplefty: %d", geometry->toplefty);
    }
    LogSize("defaultGeometry", data.defaultGeometry);
    LogSize("minSize", data.minSize);
    LogSize("maxSize", data.maxSize);
}

void LogExtensionDetails(const Service& service)
{
    LogExtensionData(service);
    LogDebug("Extension iconPathDarkNormal : %s", service.extensionData.iconPathDarkNormal);
    LogDebug("Extension iconPathDarkRollOver: %s", service.extensionData.iconPathDarkRollOver);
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
