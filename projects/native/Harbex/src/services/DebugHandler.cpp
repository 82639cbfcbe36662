#include "services/IDebugHandler.h"

#include "core/HarbexException.h"
#include "event/IEventManager.h"
#include "extension/IExtensionManifestFactory.h"
#include "extension/IExtensionRegistry.h"
#include "host/IAppServices.h"
#include "host/IEnvironment.h"
#include "ui/IUIService.h"
#include "ui/stagemanager/IStageManagerController.h"
#include "xml/IXPathEvaluator.h"

#include <optional>
#include <unistd.h>

namespace vora::services::debug {
namespace {

using namespace extension;
using xml::IXPathNode;
using Texts = std::vector<IKZString*>;

// Its texts are autoreleased.
struct DebugEventData {
    IKZString* appId;
    Texts manifestLocations;
    Texts startExtensionIds;
};

Texts Select(xml::IXPathEvaluator* document, IKZString* xpath)
{
    Texts texts;
    for (IXPathNode* node : Each<IXPathNode>(document->Evaluate(xpath)->GetNodes()))
        texts.push_back(node->GetStringValue());
    return texts;
}

std::optional<DebugEventData> Parse(const char* data, IKZString* appIdPath)
{
    xml::IXPathEvaluator* document = xml::IXPathEvaluator::Evaluator(data);
    if (!document->IsValid()) {
        LogError("DebugHandler: Failde to parse event data <%s>", data);
        return std::nullopt;
    }
    return DebugEventData{document->Evaluate(appIdPath)->GetFirstNode()->GetContent(),
                          Select(document, "/startDebug/bundles/bundle/@manifestLocation"_kz),
                          Select(document, "/startDebug/startExtensionIds/id"_kz)};
}

// A session has no state but the flags of its records: it runs for as long as there is a flagged one.
class DebugSession {
public:
    explicit DebugSession(IServiceContext* context)
        : m_context(context),
          m_appServices(context->GetService<IAppServices>()),
          m_registry(context->GetService<IExtensionRegistry>()),
          m_controller(context->GetService<internal::IStageManagerController>()),
          m_uiService(context->GetService<ui::IUIService>()),
          m_appId(context->GetService<host::IEnvironment>()->GetAppId())
    {
    }

    bool IsMeant(const DebugEventData& data) const { return AreEqual(data.appId, m_appId); }

    void Start(const DebugEventData& data)
    {
        if (!FlaggedIds().empty())
            return LogError("DebugHandler: Debug Session already running.");
        try {
            for (IKZString* location : data.manifestLocations)
                AddManifest(location);
            for (IKZString* id : data.startExtensionIds)
                HarbexException::Assert(Load(id) == HarbexErrorCode_success, HarbexErrorCode_internalError,
                                        "DebugHandler: Cannot load <%@>", id);
        } catch (...) {
            Stop();
            throw;
        }
    }

    void Stop()
    {
        const Texts ids = FlaggedIds();
        for (IKZString* id : ids)
            Unload(id);
        for (IKZString* id : ids)
            m_registry->RemoveExtension(id);
    }

private:
    Service* Find(IKZString* id) const { return m_appServices->GetServiceWithID(id->CString()); }

    Texts FlaggedIds() const
    {
        Texts ids;
        for (int index = 0; index < m_appServices->GetTotalServices(); ++index) {
            if (const Service* record = m_appServices->GetServiceAt(index); record->debug)
                ids.push_back(IKZString::Create(record->id));
        }
        return ids;
    }

    void AddManifest(IKZString* location)
    {
        if (access(location->CString(), F_OK) != 0)
            return LogWarn("DebugHandler: Extension Manifest not found <%@>", location);
        IExtensionManifest* manifest = IExtensionManifestFactory::ExtensionManifestFromFile(m_context, location);
        if (!manifest->IsValid())
            return LogWarn("DebugHandler: Invalid Extension Manifest <%@>", location);

        for (IExtension* extension : Each<IExtension>(manifest->GetExtensions())) {
            m_registry->AddExtension(extension);
            if (Service* record = Find(extension->GetId()))
                record->debug = true;
            else
                m_registry->RemoveExtension(extension->GetId()); // Without a flag it would outlast the session.
        }
    }

    HarbexErrorCode Load(IKZString* id)
    {
        const Service* record = Find(id);
        return record && record->IsHtml() ? m_uiService->LoadHtmlExtension(record->extensionData)
                                          : m_controller->LoadExtension(id, IKZString::Empty());
    }

    void Unload(IKZString* id)
    {
        const Service* record = Find(id);
        if (!record || !record->loaded)
            return;
        if (record->IsHtml())
            m_uiService->UnloadHtmlExtension(id->CString());
        else
            m_controller->UnloadExtension(id);
    }

    // Not held, since the host may terminate the library inside a dialog that a started extension shows.
    IServiceContext* m_context;
    KZRef<IAppServices> m_appServices;
    KZRef<IExtensionRegistry> m_registry;
    KZRef<internal::IStageManagerController> m_controller;
    KZRef<ui::IUIService> m_uiService;
    KZRef<IKZString> m_appId;
};

class DebugHandler final : public IDebugHandler {
public:
    void Activate(IServiceContext* context) override
    {
        auto* events = context->GetService<event::IEventManager>();
        events->AddEventListener(event::EVENT_TYPE_VORA_START_DEBUG, OnStart, context);
        events->AddEventListener(event::EVENT_TYPE_VORA_STOP_DEBUG, OnStop, context);
    }

    void Deactivate(IServiceContext* context) override
    {
        auto* events = context->GetService<event::IEventManager>();
        events->RemoveEventListener(event::EVENT_TYPE_VORA_START_DEBUG, OnStart, context);
        events->RemoveEventListener(event::EVENT_TYPE_VORA_STOP_DEBUG, OnStop, context);
    }

private:
    static void OnStart(const event::Event* event, void* context)
    {
        DebugSession session(static_cast<IServiceContext*>(context));
        if (const auto data = Parse(event->data, "/startDebug/appId/text()"_kz); data && session.IsMeant(*data))
            session.Start(*data);
    }

    static void OnStop(const event::Event* event, void* context)
    {
        DebugSession session(static_cast<IServiceContext*>(context));
        if (const auto data = Parse(event->data, "/stopDebug/appId/text()"_kz); data && session.IsMeant(*data))
            session.Stop();
    }
};

} // namespace

IDebugHandler* IDebugHandler::Service()
{
    return MakeAutoReleased<DebugHandler>();
}

} // namespace vora::services::debug
