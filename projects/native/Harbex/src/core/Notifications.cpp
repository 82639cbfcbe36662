#include "core/Notifications.h"

#include "commands/HarbexSkinInfoResultBuilder.h"
#include "core/EnumNames.h"
#include "core/Preferences.h"
#include "event/IEventManager.h"
#include "host/IAppServices.h"
#include "host/SkinInfo.h"
#include "ui/stagemanager/IStageManagerController.h"
#include "xml/XmlHelpers.h"

namespace vora::internal {

namespace {

std::string NetworkProperties(bool isAppOnline)
{
    return PropertyElement("isAppOnline", BooleanElement(isAppOnline)) +
           PropertyElement("isAppActivated", BooleanElement(true)) +
           PropertyElement("adminOnlinePreference", BooleanElement(GetAdminOnlinePref())) +
           PropertyElement("userOnlinePreference", BooleanElement(GetUserOnlinePref()));
}

std::string SkinProperties(const HarbexSkinInfo* skin)
{
    std::string properties;
    harbex::util::HarbexSkinInfoResultBuilder builder(properties, skin);
    builder.CreateSkinInfo();
    builder.SetResult();
    return properties;
}

std::string CreateStateChangeXMLString(const HarbexStateChangeData& change)
{
    const bool isNetwork = change.event == HarbexGoOffline || change.event == HarbexGoOnline;
    std::string arguments = StringElement(isNetwork ? "HarbexNetworkStateChange" : GetPanelStateStr(change.event));
    if (isNetwork)
        arguments += ObjectElement(NetworkProperties(change.event == HarbexGoOnline));
    else if (change.event == HarbexReskin)
        arguments += ObjectElement(SkinProperties(change.skinInfo));
    return CreateEventHandlerXMLString(arguments);
}

HarbexErrorCode CallExternalInterface(IServiceContext* context, const std::string& extensionId,
                                      const std::string& request)
{
    const char* answer = nullptr;
    const KZRef<IStageManagerController> controller = context->GetService<IStageManagerController>();
    return controller->CallExternalInterface(IKZString::Create(extensionId), IKZString::Create(request), &answer);
}

Service* FindOrWarn(IServiceContext* context, const char* extensionId)
{
    Service* service = context->GetService<IAppServices>()->GetServiceWithID(extensionId);
    if (!service)
        LogWarn("%s", kErrExtensionNotFound);
    return service;
}

HarbexErrorCode NotifyFocus(IServiceContext* context, const char* extensionId, const HarbexStateChangeData& change)
{
    Service* service = FindOrWarn(context, extensionId);
    if (!service)
        return HarbexErrorCode_extensionNotFound;
    if (!service->loaded)
        return HarbexErrorCode_extensionNotLoaded;
    service->hasFocus = change.event == HarbexGetFocus;
    return CallExternalInterface(context, extensionId, CreateStateChangeXMLString(change));
}

// Listeners get an event, and player extensions a call as well. The result is that of the last such call.
HarbexErrorCode NotifyAll(IServiceContext* context, const char* eventType, const HarbexStateChangeData& change)
{
    const KZRef<IAppServices> appServices = context->GetService<IAppServices>();
    const event::Event event{eventType, HarbexEventScope_Application, appServices->GetMainAppId().c_str()};
    context->GetService<event::IEventManager>()->DispatchEvent(&event);

    const std::string request = CreateStateChangeXMLString(change);
    HarbexErrorCode result = HarbexErrorCode_success;
    for (unsigned index = 0; const Service* service = appServices->GetServiceAt(index); ++index) {
        if (service->loaded && !service->IsHtml())
            result = CallExternalInterface(context, service->id, request);
    }
    return result;
}

} // namespace

HarbexErrorCode NotifyMenuClick(IServiceContext* context, const char* extensionId, const char* menuId)
{
    const Service* service = FindOrWarn(context, extensionId);
    if (!service)
        return HarbexErrorCode_extensionNotFound;
    if (!service->loaded) {
        LogWarn("%s", kErrExtensionNotLoaded);
        return HarbexErrorCode_extensionNotLoaded;
    }
    const std::string name = context->GetService<IAppServices>()->GetFlyoutMenuNameForMenuID(service, menuId);
    if (name.empty())
        return HarbexErrorCode_internalError;
    return CallExternalInterface(context, extensionId,
                                 CreateMenuItemClickEventXMLString(extensionId, "HarbexFlyoutMenuClick", menuId, name));
}

HarbexErrorCode NotifyStateChange(IServiceContext* context, const char* extensionId,
                                  const HarbexStateChangeData& change)
{
    switch (change.event) {
    case HarbexGetFocus:
    case HarbexLoseFocus:
        return extensionId ? NotifyFocus(context, extensionId, change) : HarbexErrorCode_success;
    case HarbexGoOffline:
        context->GetService<IAppServices>()->SetAppOnline(false);
        return NotifyAll(context, event::EVENT_TYPE_VORA_APP_OFFLINE, change);
    case HarbexGoOnline:
        context->GetService<IAppServices>()->SetAppOnline(true);
        return NotifyAll(context, event::EVENT_TYPE_VORA_APP_ONLINE, change);
    case HarbexReskin:
        if (!IsValidSkinInfo(change.skinInfo))
            return HarbexErrorCode_invalidParam;
        context->GetService<IAppServices>()->SetAppSkinInfo(change.skinInfo);
        return NotifyAll(context, event::EVENT_TYPE_VORA_APP_THEME_COLOR_CHANGED, change);
    default:
        return HarbexErrorCode_invalidParam;
    }
}

} // namespace vora::internal
