#include "host/ApplicationCallbacksLogger.h"

#include "core/EnumNames.h"
#include "host/MenuList.h"

#include <cstdint>

namespace vora::services::host {

namespace {

constexpr IKZLog::Level kInfo = IKZLog::kInfo;
constexpr IKZLog::Level kDebug = IKZLog::kDebug;

HarbexErrorCode Returned(IKZLog::Level level, const char* callback, HarbexErrorCode result)
{
    kzfoundation::util::Log(level, "%s() callback returned: %s", callback, GetErrorCodeStr(result));
    return result;
}

class ApplicationCallbacksLogger final : public IApplicationCallbacks {
public:
    explicit ApplicationCallbacksLogger(KZRef<IApplicationCallbacks> inner) : m_inner(std::move(inner)) {}

    void Activate(IServiceContext* context) override { m_inner->Activate(context); }
    void Deactivate(IServiceContext* context) override { m_inner->Deactivate(context); }

    HarbexErrorCode RegisterExtension(const std::string& id, const std::string& type,
                                      HarbexExtensionData* data) override
    {
        return Returned(kInfo, "HarbexRegisterExtension", m_inner->RegisterExtension(id, type, data));
    }

    HarbexErrorCode UnregisterExtension(const std::string& id) override
    {
        return Returned(kInfo, "HarbexUnregisterExtension", m_inner->UnregisterExtension(id));
    }

    HarbexErrorCode SetMenu(const std::string& id, const char* position, HarbexMenuItem* menu) override
    {
        LogInfo("HarbexSetMenu() callback called for %s menu. Extension : %s, inMenuPosition: %s, Menu: %s",
                id.empty() ? "main" : "flyout", id, position, GetMenuStr(menu));
        return Returned(kInfo, "HarbexSetMenu", m_inner->SetMenu(id, position, menu));
    }

    HarbexRequestResult RequestStateChange(const std::string& id, HarbexStateChangeData data) override
    {
        LogDebug("HarbexRequestStateChange() callback called. Extension: %s, objStateData.change: %s", id,
                 GetPanelStateStr(data.event));
        const HarbexRequestResult result = m_inner->RequestStateChange(id, data);
        LogDebug("HarbexRequestStateChange() callback returned: %s", GetRequestResultStr(result));
        return result;
    }

    HarbexErrorCode AllocateEvalScriptEngine(const std::string& engineId) override
    {
        LogDebug("HarbexAllocateEvalScriptEngine() callback called. EngineId: %s", engineId);
        return Returned(kDebug, "HarbexAllocateEvalScriptEngine", m_inner->AllocateEvalScriptEngine(engineId));
    }

    HarbexErrorCode AllocateEvalScriptEngineType(const std::string& engineId, HarbexExtensionPlayerType type) override
    {
        LogDebug("HarbexAllocateEvalScriptEngineType() callback called. EngineId: %s, %d", engineId, type);
        return Returned(kDebug, "HarbexAllocateEvalScriptEngineType",
                        m_inner->AllocateEvalScriptEngineType(engineId, type));
    }

    HarbexErrorCode DisposeEvalScriptEngine(const std::string& engineId) override
    {
        LogDebug("HarbexDisposeEvalScriptEngine() callback called. EngineId: %s", engineId);
        return Returned(kDebug, "HarbexDisposeEvalScriptEngine", m_inner->DisposeEvalScriptEngine(engineId));
    }

    HarbexErrorCode AddScriptEngineIncludeSearchPath(const std::string& engineId, const std::string& path) override
    {
        LogDebug("HarbexAddScriptEngineIncludeSearchPath() callback called. EngineId: %s; IncludePath: %s", engineId,
                 path);
        return Returned(kDebug, "HarbexAddScriptEngineIncludeSearchPath",
                        m_inner->AddScriptEngineIncludeSearchPath(engineId, path));
    }

    HarbexErrorCode RemoveScriptEngineIncludeSearchPath(const std::string& engineId, const std::string& path) override
    {
        LogDebug("RemoveScriptEngineIncludeSearchPath() callback called. EngineId: %s; IncludePath: %s", engineId,
                 path);
        return Returned(kDebug, "RemoveScriptEngineIncludeSearchPath",
                        m_inner->RemoveScriptEngineIncludeSearchPath(engineId, path));
    }

    HarbexErrorCode EvalScript(const std::string& engineId, const std::string& script, const char** outResult) override
    {
        LogDebug("HarbexEvalScript() callback called. EngineId: %s, Script: %s", engineId, script);
        const auto result = Returned(kDebug, "HarbexEvalScriptFn", m_inner->EvalScript(engineId, script, outResult));
        LogDebug("outResult value of HarbexEvalScript() : %s", outResult ? *outResult : nullptr);
        return result;
    }

    HarbexErrorCode StreamWrite(void* stream, const void* bytes, unsigned long count) override
    {
        LogDebug("HarbexStreamWrite() callback called. streamRef:%p numBytes:%d", stream, count);
        return Returned(kDebug, "HarbexStreamWrite", m_inner->StreamWrite(stream, bytes, count));
    }

    HarbexErrorCode CloseStream(void* stream, bool success) override
    {
        LogDebug("HarbexCloseStream() callback called. streamRef:%p success:%d", stream, success);
        return Returned(kDebug, "HarbexCloseStream", m_inner->CloseStream(stream, success));
    }

    HarbexErrorCode AllocatePlayer(Opaque_YOLEPlayer** outPlayer, PlayerOptions options) override
    {
        // Printed as an address, as the line has always shown it: "0x1" for a debugging player.
        LogDebug("AllocatePlayer() callback called. playerOptions: %p",
                 reinterpret_cast<const void*>(static_cast<uintptr_t>(options)));
        return Returned(kDebug, "AllocatePlayer", m_inner->AllocatePlayer(outPlayer, options));
    }

    HarbexErrorCode DisposePlayer(Opaque_YOLEPlayer* player) override
    {
        LogDebug("DisposePlayer() callback called. yolePlayerRef: %p", static_cast<void*>(player));
        return Returned(kDebug, "DisposePlayer", m_inner->DisposePlayer(player));
    }

    bool IsApplicationLifecyleCallbacksAvailable() override
    {
        LogDebug("IsApplicationLifecyleCallbacksAvailable() called.");
        const bool result = m_inner->IsApplicationLifecyleCallbacksAvailable();
        LogDebug("IsApplicationLifecyleCallbacksAvailable() returned: %d", result);
        return result;
    }

    HarbexErrorCode GetHostCapabilities(HarbexHostCapabilities* capabilities) override
    {
        LogDebug("GetHostCapabilities() called.");
        const HarbexErrorCode result = m_inner->GetHostCapabilities(capabilities);
        LogDebug("GetHostCapabilities() returned: %d", result);
        return result;
    }

    HarbexErrorCode UpdateMenuItem(const std::string& id, const std::string& label, bool enabled, bool checked) override
    {
        LogInfo("HarbexUpdateMenuItem() callback called. Extension : %s", id);
        return Returned(kInfo, "HarbexUpdateMenuItem", m_inner->UpdateMenuItem(id, label, enabled, checked));
    }

    HarbexErrorCode GetPanel(const std::string& id, void** panelView, HarbexHtmlViewCallbacks* callbacks) override
    {
        LogInfo("GetPanel() callback called. Extension : %s", id);
        return Returned(kInfo, "GetPanel", m_inner->GetPanel(id, panelView, callbacks));
    }

    HarbexErrorCode EngineAllocated(void* engine) override
    {
        LogInfo("EngineAllocated() callback called.");
        return Returned(kInfo, "EngineAllocated", m_inner->EngineAllocated(engine));
    }

    HarbexErrorCode EngineDisposed(void* engine) override
    {
        LogInfo("EngineDisposed() callback called.");
        return Returned(kInfo, "EngineDisposed", m_inner->EngineDisposed(engine));
    }

private:
    KZRef<IApplicationCallbacks> m_inner;
};

} // namespace

KZRef<IApplicationCallbacks> CreateApplicationCallbacksLogger(KZRef<IApplicationCallbacks> inner)
{
    return MakeRef<ApplicationCallbacksLogger>(std::move(inner));
}

} // namespace vora::services::host
