#include "core/StartUp.h"

#include "IAsyncEventManager.h"
#include "commands/IExtensionCallCommandFactory.h"
#include "core/HarbexException.h"
#include "core/Logging.h"
#include "core/Preferences.h"
#include "core/Reports.h"
#include "event/IEventFactory.h"
#include "event/IEventManager.h"
#include "extension/IExtensionHandler.h"
#include "extension/IExtensionLoadService.h"
#include "extension/IExtensionRegistry.h"
#include "extension/IExtensionUpdateManager.h"
#include "extension/IInfoDumper.h"
#include "extension/ILocalizationService.h"
#include "host/IAppServices.h"
#include "host/IApplicationCallbacks.h"
#include "host/IEnvironment.h"
#include "job/IJobManager.h"
#include "services/ICompatibility.h"
#include "services/IDYServiceManager.h"
#include "services/IDebugHandler.h"
#include "services/IPreferencesService.h"
#include "services/ISkelwinService.h"
#include "services/IVerificationService.h"
#include "services/IYDMService.h"
#include "ui/IUIService.h"
#include "ui/html/IHtmlService.h"
#include "ui/menu/IMenuService.h"
#include "ui/stagemanager/IStageManagerController.h"
#include "ui/stagemanager/IStageManagerRegistry.h"
#include "ui/yole/IYoleService.h"
#include "ui/yole/IYoleStageService.h"

namespace vora::internal {

namespace {

using services::core::IServiceLocator;
using services::host::IApplicationCallbacks;
using services::host::IEnvironment;

template <class Interface>
void Register(IServiceLocator* locator, Interface* service)
{
    locator->RegisterService(Interface::ID, service);
}

template <class Interface>
void Register(IServiceLocator* locator, const KZRef<Interface>& service)
{
    Register(locator, service.Get());
}

// A service finds only those before it, and is deactivated before them: the next three functions fix that order.
void StartBasicServices(IServiceLocator* locator, const HarbexHostData& hostData)
{
    const auto environment = IEnvironment::Create(&hostData);
    StartLogging(environment->GetAppName()->CString());
    SetLogLevel(GetAsFoundationLogLevel());

    Register(locator, services::infodumper::IInfoDumper::Create());
    Register(locator, environment);
    Register(locator, stagemanager::IStageManagerRegistry::StageManagerRegistry());
    Register(locator, job::IJobManager::JobManager());
    Register(locator, event::IEventFactory::Service());
    Register(locator, services::harbex::IPreferencesService::Create());
    Register(locator, IAsyncEventManager::Create());
    Register(locator, services::dyi::IDYServiceManager::Create());
    Register(locator, event::IEventManager::Create());
    Register(locator, IAppServices::Create());
    Register(locator, services::ui::yole::IYoleStageService::Create());
    Register(locator, services::ui::yole::IYoleService::Create(hostData.unloadPolicy, !hostData.yoleVersion));
    Register(locator, services::ui::menu::IMenuService::Create());
    Register(locator, services::harbex::IVerificationService::Service());
    Register(locator, services::ui::html::IHtmlService::Create(hostData.unloadPolicy));
    Register(locator, services::ui::IUIService::Create(&hostData));
    Register(locator, IApplicationCallbacks::Create(&hostData));
}

void StartExtensionServices(IServiceLocator* locator)
{
    Register(locator, services::harbex::ILocalizationService::Service());
    Register(locator, extension::IExtensionRegistry::ExtensionRegistry(nullptr));
    Register(locator, services::extensioncalls::IExtensionCallCommandFactory::Create());
    Register(locator, IStageManagerController::Create());
    Register(locator, services::debug::IDebugHandler::Service());
    Register(locator, services::harbex::ICompatibility::Service());
    Register(locator, harbex::application::IExtensionHandler::ExtensionHandler());
}

// These may load extensions, so they wait until the host knows them.
void StartLateServices(IServiceLocator* locator)
{
    Register(locator, harbex::application::IExtensionLoadService::Create());
    Register(locator, extension::IExtensionUpdateManager::ExtensionUpdateManager());
    Register(locator, services::harbex::IYDMService::Service());
    Register(locator, services::skelwin::ISkelwinService::Service());
}

bool OfferToHost(Service& service, IApplicationCallbacks* host)
{
    LogInfo("Register Extension called for Extension : %s, ExtensionType : %s", service.id, service.extensionType);
    LogInfo("----------------------------------------------------------------");
    LogExtensionData(service);
    if (host->RegisterExtension(service.id, service.extensionType, &service.extensionData) == HarbexErrorCode_success)
        return true;
    LogWarn("Service: %s not registered properly.", service.id);
    return false;
}

void SetMainMenu(IAppServices* appServices, IApplicationCallbacks* host)
{
    appServices->CreateExtensionMenuList();
    for (const MainMenuItem& position : appServices->GetMainMenu()) {
        if (!position.first)
            continue;
        const char* name = position.name.empty() ? nullptr : position.name.c_str();
        HarbexException::Assert(host->SetMenu("", name, position.first.get()) == HarbexErrorCode_success,
                                HarbexErrorCode_extensionMenuCreationFailed,
                                "Unable to create Extension Menu for CustomPlacement : %s", position.name);
    }
}

void RegisterExtensionsWithHost(IAppServices* appServices, IApplicationCallbacks* host)
{
    for (unsigned index = 0; Service* service = appServices->GetServiceAt(index);) {
        if (OfferToHost(*service, host))
            ++index;
        else
            appServices->DeleteServiceAt(index);
    }
    SetMainMenu(appServices, host);
}

} // namespace

void StartUp(IServiceLocator* locator, const HarbexHostData& hostData, const HarbexSkinInfo& skinInfo,
             bool isApplicationOffline)
{
    StartBasicServices(locator, hostData);

    auto* appServices = locator->GetService<IAppServices>();
    appServices->SetAppOnline(!isApplicationOffline);
    appServices->SetAppYOLEVersion(hostData.yoleVersion);
    appServices->SetSupportedWindowTypes(hostData.supportedTypes);
    appServices->SetAppSkinInfo(&skinInfo);
    LogSetupParameters(hostData, skinInfo, isApplicationOffline);

    StartExtensionServices(locator);
    LogInfo("\n*********** Number of extensions found : %d **********", appServices->GetTotalServices());
    RegisterExtensionsWithHost(appServices, locator->GetService<IApplicationCallbacks>());

    StartLateServices(locator);
    ReportHostEnvironment(locator, hostData, skinInfo);
}

} // namespace vora::internal
