#include "ui/stagemanager/IStageManager.h"

#include "core/HarbexException.h"
#include "core/Preferences.h"
#include "event/IEventManager.h"
#include "host/IAppServices.h"
#include "services/IVerificationService.h"
#include "ui/stagemanager/DispatchEventTask.h"
#include "ui/stagemanager/IStageManagerRegistry.h"
#include "ui/stagemanager/YolePlayerWrapper.h"
#include "xml/XmlHelpers.h"

namespace vora::stagemanager {

namespace {

class StageManager final : public IStageManager {
public:
    StageManager(IServiceContext* context, IKZString* id, bool debug);
    ~StageManager() override { Dispose(); }

    HarbexErrorCode LoadExtension(IKZString* extensionId, IKZString* parameters) override;
    std::set<Service*> TakeLoadingQueue() override;
    HarbexErrorCode UnloadExtension(IKZString* extensionId) override;
    HarbexErrorCode CallExternalInterface(IKZString* request, const char** answer) override;
    void DispatchEvent(const event::Event* event) override;
    bool IsDisposable() override;
    void Dispose() override;
    IKZString* GetId() override { return m_id; }
    void SetExtensionLoaded(IKZString* extensionId, bool loaded) override;
    bool ContainsExtension(IKZString* extensionId) override;
    bool IsCompatible(const Service* service) override;

private:
    static void OnEvent(const event::Event* event, void* context);

    bool IsDebugging() const { return m_debug || GetPlayerDebugMode(); }
    void LoadMovie(IStageManagerBundle* bundle);
    HarbexErrorCode CheckPackage(const Service& service, IKZString* extensionId);
    std::string Send(const std::string& request);
    std::set<Service*> WaitingRecords();
    bool HasHandedOverRecords();

    const KZRef<IKZString> m_id;
    const bool m_debug;
    const KZRef<event::IEventManager> m_eventManager;
    const KZRef<IAppServices> m_appServices;
    const KZRef<services::harbex::IVerificationService> m_verification;
    // Ids rather than records, because a record may be removed while it waits.
    std::set<std::string> m_loadingQueue;
    std::set<std::string> m_loaded;
    // Null once disposed.
    std::unique_ptr<YolePlayerWrapper> m_player;
};

StageManager::StageManager(IServiceContext* context, IKZString* id, bool debug)
    : m_id(id),
      m_debug(debug),
      m_eventManager(context->GetService<event::IEventManager>()),
      m_appServices(context->GetService<IAppServices>()),
      m_verification(context->GetService<services::harbex::IVerificationService>()),
      m_player(
          std::make_unique<YolePlayerWrapper>(context, IsDebugging() ? PlayerOptions_Debug : PlayerOptions_Release))
{
    LoadMovie(context->GetService<IStageManagerRegistry>()->GetStageManagerBundle());
    m_eventManager->AddEventListenerForAllEvents(OnEvent, this);
    LogDebug("Add StageManager event listener");
}

void StageManager::Dispose()
{
    const std::unique_ptr<YolePlayerWrapper> player = std::move(m_player);
    if (!player)
        return;
    LogInfo("StageManager: Disposing StageManager <%@>", m_id);
    m_eventManager->RemoveEventListenerForAllEvents(OnEvent, this);
    LogDebug("Remove StageManager event listener");
}

void StageManager::LoadMovie(IStageManagerBundle* bundle)
{
    IKZString* folder = IKZFile::DirName(IsDebugging() ? bundle->GetDebugPath() : bundle->GetReleasePath());
    LogDebug("StageManager ZBN will be loaded from '%@'", folder);
    const HarbexErrorCode result = m_player->LoadComponent(folder);
    HarbexException::Assert(result == HarbexErrorCode_success, HarbexErrorCode_PlayerAllocationFailed,
                            "StageManager: Failed to load StageManger into YOLE player. <%d>", result);
}

HarbexErrorCode StageManager::LoadExtension(IKZString* extensionId, IKZString* parameters)
{
    Service* service = m_appServices->GetServiceWithID(extensionId->CString());
    if (!service)
        return HarbexErrorCode_extensionNotFound;
    service->startupParams = ToUTF8(parameters);
    if (const HarbexErrorCode result = CheckPackage(*service, extensionId))
        return result;
    m_loadingQueue.insert(ToUTF8(extensionId));
    Send(CreateStageManagerRequestXMLString("loadExtension"));
    return HarbexErrorCode_success;
}

HarbexErrorCode StageManager::CheckPackage(const Service& service, IKZString* extensionId)
{
    if (IsDebugging() || service.pluginExtension)
        return HarbexErrorCode_success;
    return m_verification->Verify(IKZString::Create(service.basePath), m_id, extensionId, IKZBool::True(), nullptr);
}

std::set<Service*> StageManager::TakeLoadingQueue()
{
    std::set<Service*> taken = WaitingRecords();
    m_loadingQueue.clear();
    for (Service* service : taken)
        service->playerActive = true;
    return taken;
}

std::set<Service*> StageManager::WaitingRecords()
{
    std::set<Service*> records;
    for (const std::string& id : m_loadingQueue) {
        if (Service* service = m_appServices->GetServiceWithID(id.c_str()))
            records.insert(service);
    }
    return records;
}

HarbexErrorCode StageManager::UnloadExtension(IKZString* extensionId)
{
    const std::string answer = Send(CreateStageManagerRequestXMLString("unloadExtension", ToUTF8(extensionId)));
    if (answer == "<true/>")
        return HarbexErrorCode_success;
    return answer == "<false/>" ? HarbexErrorCode_internalError : HarbexErrorCode_unknown;
}

std::string StageManager::Send(const std::string& request)
{
    const char* answer = "";
    CallExternalInterface(IKZString::Create(request), &answer);
    return answer;
}

HarbexErrorCode StageManager::CallExternalInterface(IKZString* request, const char** answer)
{
    if (!m_player)
        return HarbexErrorCode_internalError;
    return m_player->CallExternalInterface(KZNullPtr::CheckNotNull(request), *KZNullPtr::CheckNotNull(answer));
}

void StageManager::OnEvent(const event::Event* event, void* context)
{
    LogDebug("%s", event->type);
    static_cast<StageManager*>(context)->DispatchEvent(event);
}

void StageManager::DispatchEvent(const event::Event* event)
{
    if (!event) {
        LogWarn("Invalid Input Params");
        return;
    }
    try {
        MakeRef<DispatchEventTask>(*this, *event)->Execute();
    } catch (const event::EventScopeException&) {
        LogWarn("Passed in event scope is unknown.\n");
    }
}

bool StageManager::IsDisposable()
{
    return m_debug && m_loaded.empty() && WaitingRecords().empty() && !HasHandedOverRecords();
}

// An extension that the movie has taken only counts as loaded once its event arrives, and a clean-up may run first.
bool StageManager::HasHandedOverRecords()
{
    for (int index = 0; index < m_appServices->GetTotalServices(); ++index) {
        const Service* service = m_appServices->GetServiceAt(index);
        if (IsCompatible(service) && service->playerActive)
            return true;
    }
    return false;
}

void StageManager::SetExtensionLoaded(IKZString* extensionId, bool loaded)
{
    if (loaded)
        m_loaded.insert(ToUTF8(extensionId));
    else
        m_loaded.erase(ToUTF8(extensionId));
}

bool StageManager::ContainsExtension(IKZString* extensionId)
{
    const std::string id = ToUTF8(extensionId);
    return m_loaded.contains(id) || m_loadingQueue.contains(id);
}

bool StageManager::IsCompatible(const Service* service)
{
    return service && service->debug == m_debug;
}

} // namespace

KZRef<IStageManager> IStageManager::Create(IServiceContext* context, IKZString* id, IKZBool* debug)
{
    return MakeRef<StageManager>(context, id, debug->Value());
}

} // namespace vora::stagemanager
