#include "commands/CmdSetIsLoaded.h"

#include "commands/CommandChecks.h"
#include "commands/HostScriptEngine.h"
#include "event/IEventFactory.h"
#include "event/IEventManager.h"

namespace vora::commands {
namespace {

class CmdSetIsLoadedImpl final : public CmdSetIsLoaded {
public:
    CmdSetIsLoadedImpl(IServiceContext* context, IKZString* callerId, IKZString* targetId, IKZBool* isLoaded)
        : m_appServices(context->GetService<IAppServices>()),
          m_engine(context, targetId, ""),
          m_eventFactory(context->GetService<event::IEventFactory>()),
          m_eventManager(context->GetService<event::IEventManager>()),
          m_callerId(callerId),
          m_targetId(targetId),
          m_isLoaded(isLoaded)
    {
    }

    HarbexErrorCode Execute() override
    {
        Require(m_isLoaded, "CmdSetIsLoaded: isLoaded not set");
        RequireText(m_callerId, "CmdSetIsLoaded: extensionID not set");
        RequireText(m_targetId, "CmdSetIsLoaded: Target Extension to load not set");
        if (m_isLoaded->Value())
            MarkLoaded();
        else
            Unload();
        return HarbexErrorCode_success;
    }

private:
    Service& Target() const { return RequireRecord(m_appServices, m_targetId); }

    void MarkLoaded()
    {
        Target().loaded = true;
        Announce(m_eventFactory->CreateExtensionLoadedEvent(m_targetId, IKZString::Create(Target().startupParams)));
    }

    void Unload()
    {
        const bool isRunning = Target().loaded && (Target().playerActive || Target().IsHtml());
        if (isRunning) {
            LogInfo("UnloadExtension called for extension : %s", m_targetId);
            m_engine.Release();
        }
        CleanUp(Target());
        HarbexException::Assert(isRunning, HarbexErrorCode_extensionNotLoaded,
                                "SetIsLoaded: Extension <%@> currently not loaded", m_targetId);
        Announce(m_eventFactory->CreateExtensionUnloadedEvent(m_targetId));
    }

    void CleanUp(Service& record)
    {
        record.flyoutMenu.reset();
        record.playerActive = false;
        record.scriptFileLoaded = false;
        record.includePathSet = false;
        record.loaded = false;
        record.hasFocus = false;
        m_appServices->DeleteDYIInstance();
    }

    void Announce(event::Event* announcement)
    {
        const auto dispose = [this](event::Event* event) { m_eventFactory->DisposeEvent(event); };
        const std::unique_ptr<event::Event, decltype(dispose)> owner(announcement, dispose);
        m_eventManager->DispatchEvent(announcement);
    }

    KZRef<IAppServices> m_appServices;
    HostScriptEngine m_engine;
    KZRef<event::IEventFactory> m_eventFactory;
    KZRef<event::IEventManager> m_eventManager;
    KZRef<IKZString> m_callerId;
    KZRef<IKZString> m_targetId;
    KZRef<IKZBool> m_isLoaded;
};

} // namespace

CmdSetIsLoaded* CmdSetIsLoaded::Command(IServiceContext* context, IKZString* extensionId, IKZString* targetId,
                                        IKZBool* isLoaded)
{
    Require(context, "CmdSetIsLoaded: context not set");
    return MakeAutoReleased<CmdSetIsLoadedImpl>(context, extensionId, targetId, isLoaded);
}

} // namespace vora::commands
