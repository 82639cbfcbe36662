#include "extension/IExtensionLoadService.h"

#include "Harbex.h"
#include "event/IEventManager.h"
#include "extension/IExtensionRegistry.h"
#include "host/IAppServices.h"

#include <map>
#include <string>
#include <vector>

namespace vora::harbex::application {

namespace {

IKZString* CopyText(const char* text)
{
    return text ? IKZString::Create(text) : nullptr;
}

class StartOnEventHandler final : public extension::IExtensionRegistryVisitor {
public:
    explicit StartOnEventHandler(IAppServices* appServices) : m_appServices(appServices) {}

    void Visit(extension::IExtension* extension) override
    {
        for (IKZString* type : Each<IKZString>(extension->GetStartOnEvents()))
            m_idsByEventType[ToUTF8(type)].push_back(ToUTF8(extension->GetId()));
    }

    // A load calls into the host, which may terminate the library meanwhile.
    static void OnEvent(const event::Event* event, void* context)
    {
        const KZRef<StartOnEventHandler> self = static_cast<StartOnEventHandler*>(context);
        const auto waiting = self->m_idsByEventType.find(event->type);
        if (waiting == self->m_idsByEventType.end())
            return;
        for (const std::string& id : waiting->second)
            self->Start(id, *event);
    }

    IKZList* TakePendingEvents(IKZString* extensionId)
    {
        const auto pending = m_pendingEvents.extract(ToUTF8(extensionId));
        return pending ? IKZList::Create(pending.mapped()) : IKZList::EmptyList();
    }

private:
    // The event is kept first, because the extension may ask for it before the load returns.
    void Start(const std::string& id, const event::Event& event)
    {
        const Service* service = m_appServices->GetServiceWithID(id.c_str());
        if (!service || service->loaded)
            return;
        LogInfo("Starting extension '%s' on event '%s'", id, event.type);
        IKZMutableList* pending = m_pendingEvents.try_emplace(id, IKZMutableList::CreateRef()).first->second;
        pending->Add(MakeRef<UndispatchedEvent>(event));
        HarbexLoadExtension(id.c_str());
    }

    KZRef<IAppServices> m_appServices;
    std::map<std::string, std::vector<std::string>, std::less<>> m_idsByEventType;
    std::map<std::string, KZRef<IKZMutableList>> m_pendingEvents;
};

class ExtensionLoadService final : public IExtensionLoadService {
public:
    void Activate(IServiceContext* context) override
    {
        LogInfo("ExtensionLoadService activated");
        m_handler = MakeRef<StartOnEventHandler>(context->GetService<IAppServices>());
        context->GetService<extension::IExtensionRegistry>()->Accept(m_handler);
        context->GetService<event::IEventManager>()->AddEventListenerForAllEvents(StartOnEventHandler::OnEvent,
                                                                                  m_handler);
    }

    void Deactivate(IServiceContext* context) override
    {
        context->GetService<event::IEventManager>()->RemoveEventListenerForAllEvents(StartOnEventHandler::OnEvent,
                                                                                     m_handler);
    }

    IKZList* GetUndispatchedEvents(IKZString* extensionId) override
    {
        return m_handler->TakePendingEvents(extensionId);
    }

private:
    KZRef<StartOnEventHandler> m_handler;
};

} // namespace

UndispatchedEvent::UndispatchedEvent(const event::Event& event)
    : type(IKZString::Create(event.type)),
      scope(static_cast<event::EventScope>(event.scope)),
      appId(CopyText(event.appId)),
      extensionId(CopyText(event.extensionId)),
      data(CopyText(event.data))
{
}

KZRef<IExtensionLoadService> IExtensionLoadService::Create()
{
    return MakeRef<ExtensionLoadService>();
}

} // namespace vora::harbex::application
