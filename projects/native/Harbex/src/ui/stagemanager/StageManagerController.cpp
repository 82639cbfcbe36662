#include "ui/stagemanager/IStageManagerController.h"

#include "IAsyncEventManager.h"
#include "commands/IExtensionCallCommandFactory.h"
#include "core/HarbexException.h"
#include "event/IEventManager.h"
#include "host/IAppServices.h"
#include "ui/stagemanager/IStageManager.h"
#include "ui/yole/YoleFramework.h"
#include "xml/XmlHelpers.h"

#include <algorithm>

namespace vora::internal {

using stagemanager::IStageManager;

namespace {

class DummyStageManagerController final : public IStageManagerController {
public:
    HarbexErrorCode LoadExtension(IKZString*, IKZString*) override { return kRefusal; }
    HarbexErrorCode UnloadExtension(IKZString*) override { return kRefusal; }
    HarbexErrorCode HandleExternalInterfaceCall(IKZString*, const char**) override { return kRefusal; }
    HarbexErrorCode CallExternalInterface(IKZString*, IKZString*, const char**) override { return kRefusal; }
    std::set<Service*> CheckLoadingQueue(IKZString*) override { return {}; }
    IKZString* GetPendingStageManagerId() override { return IKZString::Empty(); }
    bool HasStageManager(IKZString*) override { return false; }
    IKZString* CreateStageManagerId() override { return IKZString::Empty(); }

private:
    static constexpr HarbexErrorCode kRefusal = HarbexErrorCode_internalError;
};

class StageManagerController final : public IStageManagerController {
public:
    void Activate(IServiceContext* context) override;
    void Deactivate(IServiceContext*) override;

    HarbexErrorCode LoadExtension(IKZString* extensionId, IKZString* parameters) override;
    HarbexErrorCode UnloadExtension(IKZString* extensionId) override;
    HarbexErrorCode HandleExternalInterfaceCall(IKZString* request, const char** answer) override;
    HarbexErrorCode CallExternalInterface(IKZString* extensionId, IKZString* request, const char** answer) override;
    std::set<Service*> CheckLoadingQueue(IKZString* stageManagerId) override;
    IKZString* GetPendingStageManagerId() override { return m_pendingId; }
    bool HasStageManager(IKZString* stageManagerId) override { return FindStageManagerById(stageManagerId); }
    IKZString* CreateStageManagerId() override { return IKZString::Format("STAGE_MANAGER_%d", m_counter++); }

    void DropDisposableStageManagers();

private:
    static void OnExtensionEvent(const event::Event* event, void* context);

    template <class Predicate>
    IStageManager* FindStageManager(Predicate predicate);
    IStageManager* FindStageManagerById(IKZString* id);
    IStageManager* FindStageManagerForExtension(IKZString* extensionId);
    KZRef<IStageManager> GetStageManagerForExtension(IKZString* extensionId);
    KZRef<IStageManager> CreateStageManager(bool debug);
    void PostCleanup();

    KZRef<IServiceContext> m_context;
    std::vector<KZRef<IStageManager>> m_stageManagers;
    KZRef<IAppServices> m_appServices;
    KZRef<services::extensioncalls::IExtensionCallCommandFactory> m_commandFactory;
    KZRef<IAsyncEventManager> m_taskQueue;
    KZRef<event::IEventManager> m_eventManager;
    KZRef<IKZString> m_pendingId;
    int32_t m_counter = 0;
};

class CleanupStageManagersTask final : public ITask {
public:
    explicit CleanupStageManagersTask(StageManagerController* controller) : m_controller(controller) {}

    void Execute() override { m_controller->DropDisposableStageManagers(); }

private:
    KZRef<StageManagerController> m_controller;
};

IKZString* GetExtensionIdFromEventData(const char* data)
{
    if (!data)
        return nullptr;
    xml::IXPathEvaluator* evaluator = xml::IXPathEvaluator::Evaluator(data);
    if (!evaluator->IsValid()) {
        LogWarn("StageManagerController: Invalid Event Data (%@)", data);
        return nullptr;
    }
    xml::IXPathNode* node = evaluator->Evaluate("//Id"_kz)->GetFirstNode();
    if (!node->IsValid())
        LogWarn("StageManagerController: Failed to evaluate XPath.");
    return node->GetStringValue();
}

std::string ReadCallerId(IKZString* request)
{
    std::string name;
    std::vector<std::string> arguments;
    const bool isParsed = ParseExternalInterfaceXML(KZNullPtr::CheckNotNull(request)->CString(), name, arguments) == 0;
    if (!isParsed || arguments.size() < 2 || arguments[0] != VERSION2 || arguments[1].empty())
        HarbexException::InvalidParameter("Invalid Input Params");
    return arguments[1];
}

void StageManagerController::Activate(IServiceContext* context)
{
    m_context = context;
    m_appServices = context->GetService<IAppServices>();
    m_commandFactory = context->GetService<services::extensioncalls::IExtensionCallCommandFactory>();
    m_taskQueue = context->GetService<IAsyncEventManager>();
    m_eventManager = context->GetService<event::IEventManager>();
    m_eventManager->AddEventListener(event::EVENT_TYPE_VORA_EXTENSION_LOADED, OnExtensionEvent, this);
    m_eventManager->AddEventListener(event::EVENT_TYPE_VORA_EXTENSION_UNLOADED, OnExtensionEvent, this);
}

void StageManagerController::Deactivate(IServiceContext*)
{
    for (IStageManager* each : std::exchange(m_stageManagers, {}))
        each->Dispose();
    m_eventManager->RemoveEventListener(event::EVENT_TYPE_VORA_EXTENSION_UNLOADED, OnExtensionEvent, this);
    m_eventManager->RemoveEventListener(event::EVENT_TYPE_VORA_EXTENSION_LOADED, OnExtensionEvent, this);
    m_eventManager.Reset();
    m_taskQueue.Reset();
    m_commandFactory.Reset();
    m_appServices.Reset();
    m_context.Reset();
}

HarbexErrorCode StageManagerController::LoadExtension(IKZString* extensionId, IKZString* parameters)
{
    const KZRef<IStageManager> stageManager = GetStageManagerForExtension(extensionId);
    return stageManager ? stageManager->LoadExtension(extensionId, parameters) : HarbexErrorCode_internalError;
}

HarbexErrorCode StageManagerController::UnloadExtension(IKZString* extensionId)
{
    const KZRef<IStageManager> stageManager = GetStageManagerForExtension(extensionId);
    if (!stageManager)
        return HarbexErrorCode_internalError;
    const HarbexErrorCode result = stageManager->UnloadExtension(extensionId);
    PostCleanup();
    return result;
}

HarbexErrorCode StageManagerController::HandleExternalInterfaceCall(IKZString* request, const char** answer)
{
    static std::string s_answer;
    *answer = HAR_BEX_PANEL_CALL_REQUEST_DENIED;
    IKZMutableString* response = IKZMutableString::Create();
    const HarbexErrorCode result = m_commandFactory->HandleCall(ReadCallerId(request), request, response);
    *answer = s_answer.assign(ToUTF8(response)).c_str();
    return result;
}

HarbexErrorCode StageManagerController::CallExternalInterface(IKZString* extensionId, IKZString* request,
                                                              const char** answer)
{
    const KZRef<IStageManager> stageManager = GetStageManagerForExtension(extensionId);
    return stageManager ? stageManager->CallExternalInterface(request, answer) : HarbexErrorCode_internalError;
}

std::set<Service*> StageManagerController::CheckLoadingQueue(IKZString* stageManagerId)
{
    return KZNullPtr::CheckNotNull(FindStageManagerById(stageManagerId))->TakeLoadingQueue();
}

template <class Predicate>
IStageManager* StageManagerController::FindStageManager(Predicate predicate)
{
    const auto found = std::ranges::find_if(m_stageManagers, predicate);
    return found == m_stageManagers.end() ? nullptr : found->Get();
}

IStageManager* StageManagerController::FindStageManagerById(IKZString* id)
{
    return FindStageManager([&](IStageManager* each) { return AreEqual(each->GetId(), id); });
}

IStageManager* StageManagerController::FindStageManagerForExtension(IKZString* extensionId)
{
    const Service* service = m_appServices->GetServiceWithID(extensionId->CString());
    if (service && service->IsHtml())
        return nullptr;
    if (auto* holder = FindStageManager([&](IStageManager* each) { return each->ContainsExtension(extensionId); }))
        return holder;
    IStageManager* compatible = FindStageManager([&](IStageManager* each) { return each->IsCompatible(service); });
    if (compatible)
        LogInfo("StageManagerController: Reusing StageManager <%@> for Extension <%@>", compatible->GetId(),
                extensionId);
    return compatible;
}

KZRef<IStageManager> StageManagerController::GetStageManagerForExtension(IKZString* extensionId)
{
    if (!m_context)
        return nullptr;
    if (IStageManager* existing = FindStageManagerForExtension(extensionId))
        return existing;
    const Service* service = KZNullPtr::CheckNotNull(m_appServices->GetServiceWithID(extensionId->CString()));
    if (service->IsHtml())
        return nullptr;
    KZRef<IStageManager> created = m_stageManagers.emplace_back(CreateStageManager(service->debug));
    LogInfo("StageManagerController: Created StageManager <%@> for Extension <%@>", created->GetId(), extensionId);
    return created;
}

// The movie asks for the pending id while it starts. Any later, the id might already be another stage manager's.
KZRef<IStageManager> StageManagerController::CreateStageManager(bool debug)
{
    const KZRef<IKZString> previousId = std::exchange(m_pendingId, CreateStageManagerId());
    try {
        return IStageManager::Create(m_context, m_pendingId, IKZBool::Create(debug));
    } catch (...) {
        m_pendingId = previousId;
        throw;
    }
}

// The event may be about an HTML extension, or about one that has been removed since.
void StageManagerController::OnExtensionEvent(const event::Event* event, void* context)
{
    auto* controller = static_cast<StageManagerController*>(context);
    const bool isLoaded = std::string_view(event->type) == event::EVENT_TYPE_VORA_EXTENSION_LOADED;
    if (IKZString* extensionId = GetExtensionIdFromEventData(event->data)) {
        if (IStageManager* stageManager = controller->FindStageManagerForExtension(extensionId))
            stageManager->SetExtensionLoaded(extensionId, isLoaded);
    }
    if (!isLoaded)
        controller->PostCleanup();
}

// The host may have terminated the library while the movie was unloading an extension.
void StageManagerController::PostCleanup()
{
    if (m_taskQueue)
        m_taskQueue->PostMessage(MakeRef<CleanupStageManagersTask>(this));
}

void StageManagerController::DropDisposableStageManagers()
{
    // Disposing of a player calls the host, so the dropped ones only go when the list is in order again.
    const auto isDisposable = [](IStageManager* each) { return each->IsDisposable(); };
    std::vector<KZRef<IStageManager>> dropped;
    std::ranges::copy_if(m_stageManagers, std::back_inserter(dropped), isDisposable);
    std::erase_if(m_stageManagers, isDisposable);
    for (IStageManager* each : dropped)
        each->Dispose();
}

} // namespace

KZRef<IStageManagerController> IStageManagerController::Create()
{
    if (services::ui::yole::FindYole())
        return MakeRef<StageManagerController>();
    return MakeRef<DummyStageManagerController>();
}

} // namespace vora::internal
