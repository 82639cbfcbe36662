#include "extension/IExtensionHandler.h"

#include "core/EnumNames.h"
#include "core/ResourceUtility.h"
#include "extension/IExtensionRegistry.h"
#include "host/IAppServices.h"
#include "host/IApplicationCallbacks.h"

namespace vora::harbex::application {

namespace {

using extension::IExtension;
using extension::IExtensionRegistry;
using services::host::IApplicationCallbacks;
using util::ResourceUtility;

HarbexExtensionPlayerType PlayerTypeOf(const IExtension* extension)
{
    return ResourceUtility::IsPageFile(extension->GetMainPath()) ? HarbexExtensionPlayerType_Html
                                                                 : HarbexExtensionPlayerType_UlvoPlay;
}

HarbexWindowType WindowTypeOf(const IExtension* extension)
{
    const HarbexWindowType type = MapManifestWindowStrToWinType(ToUTF8(extension->GetType()).c_str());
    return type == HarbexWindowType_lastValue ? HarbexWindowType_Custom : type;
}

HarbexExtensionGeometry* NewGeometry(const IExtension::ISize* size)
{
    if (!size)
        return nullptr;
    return new HarbexExtensionGeometry{.width = size->GetWidth()->IntValue(), .height = size->GetHeight()->IntValue()};
}

// The Service that holds the data frees what is allocated here.
void FillExtensionData(HarbexExtensionData& data, const IExtension* extension)
{
    const auto icon = [extension](IExtension::IconType type) {
        return ResourceUtility::GetUTF8StringCopy(extension->GetIconPath(type));
    };
    data.inPlayerType = PlayerTypeOf(extension);
    data.mainUTF8Path = ResourceUtility::GetUTF8StringCopy(extension->GetMainPath());
    data.iconPathNormal = icon(IExtension::IconTypeNormal);
    data.iconPathRollOver = icon(IExtension::IconTypeRollOver);
    data.iconPathDisable = icon(IExtension::IconTypeDisabled);
    data.windowType = WindowTypeOf(extension);
    data.showWindowOnCreate = extension->GetAutoVisible() != IKZBool::False();
    data.defaultGeometry = NewGeometry(extension->GetSize());
    data.minSize = NewGeometry(extension->GetMinSize());
    data.maxSize = NewGeometry(extension->GetMaxSize());
    data.iconPathDarkNormal = icon(IExtension::IconTypeDarkNormal);
    data.iconPathDarkRollOver = icon(IExtension::IconTypeDarkRollOver);
    data.extensionName = ResourceUtility::GetUTF8StringCopy(extension->GetMenu());
    data.extensionId = ResourceUtility::GetUTF8StringCopy(extension->GetId());
}

std::unique_ptr<Service> CreateServiceRecord(const IExtension* extension)
{
    auto service = std::make_unique<Service>();
    service->id = ToUTF8(extension->GetId());
    service->name = extension->GetMenu() ? ToUTF8(extension->GetMenu()) : service->id;
    service->extensionType = "Trusted";
    service->windowTypeName = ToUTF8(extension->GetType());
    service->basePath = ToUTF8(extension->GetBasePath());
    service->scriptPath = ToUTF8(extension->GetScriptPath());
    service->engineId = ToUTF8(extension->GetScriptEngineId());
    service->defaultExtensionData = ToUTF8(extension->GetExtensionData(IExtension::DefaultExtensionData));
    service->specialExtensionData = ToUTF8(extension->GetExtensionData(IExtension::SpecialExtensionData));
    service->requiredRuntimeList = extension->GetRequiredRuntimeList();
    FillExtensionData(service->extensionData, extension);
    if (const HarbexExtensionGeometry* geometry = service->extensionData.defaultGeometry)
        service->windowGeometry = *geometry;
    return service;
}

// Makes the records and menu items of the extensions that are there at set-up, which hands them to the host.
class Visitor final : public extension::IExtensionRegistryVisitor {
public:
    explicit Visitor(IAppServices* appServices) : m_appServices(appServices) {}

    void Visit(IExtension* extension) override
    {
        Service* service = m_appServices->AddService(CreateServiceRecord(extension));
        if (extension->GetMenu())
            AddMenuItem(*service, ToUTF8(extension->GetMenuPlacement()));
    }

private:
    void AddMenuItem(Service& service, const std::string& placement)
    {
        const std::string menuId = std::to_string(++m_menuItemCount);
        service.menuEntries.emplace_back(placement,
                                         CreateMenuItem(menuId.c_str(), service.name.c_str(), service.id.c_str()));
        m_appServices->AddCustomPlacementItem(placement);
    }

    KZRef<IAppServices> m_appServices;
    int m_menuItemCount = 0;
};

// An extension that comes later goes to the host at once, without a menu item.
class Listener final : public extension::IExtensionRegistryListener {
public:
    explicit Listener(IServiceContext* context)
        : m_appServices(context->GetService<IAppServices>()), m_callbacks(context->GetService<IApplicationCallbacks>())
    {
    }

    void OnExtensionAdded(IExtension* extension) override
    {
        Service* service = m_appServices->AddService(CreateServiceRecord(extension));
        const std::string id = service->id;
        if (m_callbacks->RegisterExtension(id, service->extensionType, &service->extensionData) ==
            HarbexErrorCode_success)
            return;
        LogError("Registering of extension '%@' failed. Cleaning up state!", id);
        m_appServices->UnloadService(id.c_str());
    }

    void OnExtensionRemoved(IExtension* extension) override
    {
        const std::string id = ToUTF8(extension->GetId());
        if (!m_appServices->GetServiceWithID(id.c_str()))
            return;
        m_callbacks->UnregisterExtension(id);
        m_appServices->UnloadService(id.c_str());
    }

private:
    KZRef<IAppServices> m_appServices;
    KZRef<IApplicationCallbacks> m_callbacks;
};

class ExtensionHandlerImpl final : public IExtensionHandler {
public:
    void Activate(IServiceContext* context) override
    {
        auto* registry = context->GetService<IExtensionRegistry>();
        registry->Accept(MakeRef<Visitor>(context->GetService<IAppServices>()));
        m_listener = MakeRef<Listener>(context);
        registry->AddListener(m_listener);
    }

    void Deactivate(IServiceContext* context) override
    {
        context->GetService<IExtensionRegistry>()->RemoveListener(m_listener);
        m_listener.Reset();
    }

private:
    KZRef<Listener> m_listener;
};

} // namespace

IExtensionHandler* IExtensionHandler::ExtensionHandler()
{
    return MakeAutoReleased<ExtensionHandlerImpl>();
}

} // namespace vora::harbex::application
