#include "host/IApplicationCallbacks.h"

#include "core/HarbexException.h"
#include "host/ApplicationCallbacksLogger.h"
#include "host/IAppServices.h"
#include "ui/IUIService.h"

#include <cstring>

namespace vora::services::host {

namespace {

constexpr int kFirstVersionThatDelegates = 3;

// The host's record without the callbacks that are newer than its version. Only the callbacks may be used.
HarbexHostData CopyCallbacks(const HarbexHostData* hostData)
{
    HarbexHostData copy{};
    // An older host's record ends before this field.
    if (hostData)
        std::memcpy(&copy, hostData, offsetof(HarbexHostData, htmlEngineLocation));
    if (copy.version < 1)
        copy.UpdateMenuItem = nullptr;
    if (copy.version < 2)
        copy.GetHostCapabilities = nullptr;
    if (copy.version < 3) {
        copy.GetPanel = nullptr;
        copy.EngineAllocated = nullptr;
        copy.EngineDisposed = nullptr;
    }
    return copy;
}

// For a callback that a host is free to leave out.
template <class Result, class... Parameters, class... Args>
Result CallIfPresent(Result (*callback)(Parameters...), Result missing, Args... args)
{
    return callback ? callback(args...) : missing;
}

// The warning keeps the text that tools look for, and then names the callback, so that a host's author learns which
// one to supply.
template <class Result, class... Parameters, class... Args>
Result Call(const char* name, Result (*callback)(Parameters...), Result missing, Args... args)
{
    if (!callback)
        LogWarn("%s: the host has no %s callback", kErrInvalidHarbexCallbacks, name);
    return CallIfPresent(callback, missing, args...);
}

#define CALL_HOST(callback, ...) Call(#callback, m_host.callback, __VA_ARGS__)

class ApplicationCallbacks final : public IApplicationCallbacks {
public:
    explicit ApplicationCallbacks(const HarbexHostData* hostData) : m_host(CopyCallbacks(hostData))
    {
        const HarbexHostCapabilities capabilities = QueryHostCapabilities(m_host);
        m_delegateYoleEngine = capabilities.DELEGATE_YOLE_ENGINE;
        m_supportHtmlExtensions = capabilities.SUPPORT_HTML_EXTENSIONS;
    }

    void Activate(IServiceContext* context) override { m_context = context; }
    void Deactivate(IServiceContext*) override { m_context.Reset(); }

    HarbexErrorCode RegisterExtension(const std::string& id, const std::string& type,
                                      HarbexExtensionData* data) override
    {
        constexpr auto missing = HarbexErrorCode_registerExtCallbackNotFound;
        const bool isHtml = data && data->inPlayerType == HarbexExtensionPlayerType_Html;
        if (m_host.RegisterExtension && isHtml && !m_delegateYoleEngine && !m_supportHtmlExtensions)
            return missing;
        return CALL_HOST(RegisterExtension, missing, id.c_str(), type.c_str(), data);
    }

    HarbexErrorCode UnregisterExtension(const std::string& id) override
    {
        return CallIfPresent(m_host.UnregisterExtension, HarbexErrorCode_unregisterExtCallbackNotFound, id.c_str());
    }

    HarbexErrorCode SetMenu(const std::string& id, const char* position, HarbexMenuItem* menu) override
    {
        constexpr auto missing = HarbexErrorCode_setMenuCallbackNotFound;
        const char* extensionId = id.empty() ? nullptr : id.c_str();
        if (m_delegateYoleEngine)
            return Find<ui::IUIService>()->SetMenu(extensionId, position, menu);
        if (m_host.SetMenu && !m_supportHtmlExtensions && IsHtmlExtension(id))
            return missing;
        return CALL_HOST(SetMenu, missing, extensionId, position, menu);
    }

    HarbexRequestResult RequestStateChange(const std::string& id, HarbexStateChangeData data) override
    {
        return CALL_HOST(RequestStateChange, HarbexRequestFailed, id.c_str(), data);
    }

    HarbexErrorCode AllocateEvalScriptEngine(const std::string& engineId) override
    {
        return CALL_HOST(AllocateEvalScriptEngine, HarbexErrorCode_allocateEvalScriptEngineCallbackNotFound,
                         engineId.c_str());
    }

    HarbexErrorCode AllocateEvalScriptEngineType(const std::string& engineId, HarbexExtensionPlayerType type) override
    {
        return CALL_HOST(AllocateEvalScriptEngineType, HarbexErrorCode_allocateEvalScriptEngineCallbackNotFound,
                         engineId.c_str(), type);
    }

    HarbexErrorCode DisposeEvalScriptEngine(const std::string& engineId) override
    {
        return CALL_HOST(DisposeEvalScriptEngine, HarbexErrorCode_disposeEvalScriptEngineCallbackNotFound,
                         engineId.c_str());
    }

    HarbexErrorCode AddScriptEngineIncludeSearchPath(const std::string& engineId, const std::string& path) override
    {
        return CallIfPresent(m_host.AddScriptEngineIncludeSearchPath, HarbexErrorCode_addIncludePathCallbackNotFound,
                             engineId.c_str(), path.c_str());
    }

    HarbexErrorCode RemoveScriptEngineIncludeSearchPath(const std::string& engineId, const std::string& path) override
    {
        return CallIfPresent(m_host.RemoveScriptEngineIncludeSearchPath,
                             HarbexErrorCode_removeIncludePathCallbackNotFound, engineId.c_str(), path.c_str());
    }

    HarbexErrorCode EvalScript(const std::string& engineId, const std::string& script, const char** outResult) override
    {
        return CALL_HOST(EvalScript, HarbexErrorCode_evalScriptCallbackNotFound, engineId.c_str(), script.c_str(),
                         outResult);
    }

    HarbexErrorCode StreamWrite(void* stream, const void* bytes, unsigned long count) override
    {
        if (m_delegateYoleEngine)
            return Find<ui::IUIService>()->StreamWrite(static_cast<Opaque_YOLEStream*>(stream), bytes, count);
        return CALL_HOST(StreamWrite, HarbexErrorCode_streamWriteCallbackNotFound, stream, bytes, count);
    }

    HarbexErrorCode CloseStream(void* stream, bool success) override
    {
        if (m_delegateYoleEngine)
            return Find<ui::IUIService>()->CloseStream(static_cast<Opaque_YOLEStream*>(stream), success);
        return CALL_HOST(CloseStream, HarbexErrorCode_streamCloseCallbackNotFound, stream, success);
    }

    HarbexErrorCode AllocatePlayer(Opaque_YOLEPlayer** outPlayer, PlayerOptions options) override
    {
        if (m_delegateYoleEngine)
            return Find<ui::IUIService>()->AllocatePlayer(outPlayer, options);
        if (!m_host.AllocatePlayer && outPlayer)
            *outPlayer = nullptr;
        return CALL_HOST(AllocatePlayer, HarbexErrorCode_allocatePlayerCallbackNotFound, outPlayer, options);
    }

    HarbexErrorCode DisposePlayer(Opaque_YOLEPlayer* player) override
    {
        if (m_delegateYoleEngine)
            return Find<ui::IUIService>()->DisposePlayer(player);
        return CALL_HOST(DisposePlayer, HarbexErrorCode_disposePlayerCallbackNotFound, player);
    }

    bool IsApplicationLifecyleCallbacksAvailable() override { return m_host.AllocatePlayer && m_host.DisposePlayer; }

    HarbexErrorCode GetHostCapabilities(HarbexHostCapabilities* capabilities) override
    {
        return CALL_HOST(GetHostCapabilities, HarbexErrorCode_getHostCapabilitiesCallbackNotFound, capabilities);
    }

    HarbexErrorCode UpdateMenuItem(const std::string& id, const std::string& label, bool enabled, bool checked) override
    {
        if (m_delegateYoleEngine)
            return Find<ui::IUIService>()->UpdateMenuItem(id.c_str(), label.c_str(), enabled, checked);
        return CALL_HOST(UpdateMenuItem, HarbexErrorCode_updateMenuItemCallbackNotFound, id.c_str(), label.c_str(),
                         enabled, checked);
    }

    HarbexErrorCode GetPanel(const std::string& id, void** panelView, HarbexHtmlViewCallbacks* callbacks) override
    {
        return CALL_HOST(GetPanel, HarbexErrorCode_getPanelCallbackNotFound, id.c_str(), panelView, callbacks);
    }

    HarbexErrorCode EngineAllocated(void* engine) override
    {
        return CALL_HOST(EngineAllocated, HarbexErrorCode_engineAllocatedCallbackNotFound, engine);
    }

    HarbexErrorCode EngineDisposed(void* engine) override
    {
        return CALL_HOST(EngineDisposed, HarbexErrorCode_engineDisposedCallbackNotFound, engine);
    }

private:
    // Services that are deactivated after this one may still hold it and call it.
    template <class T>
    T* Find()
    {
        HarbexException::Assert(m_context, HarbexErrorCode_internalError, "%s", kMsgHarbexUninitialized);
        return m_context->GetService<T>();
    }

    bool IsHtmlExtension(const std::string& id)
    {
        const Service* service = Find<IAppServices>()->GetServiceWithID(id.c_str());
        return service && service->IsHtml();
    }

    const HarbexHostData m_host;
    bool m_delegateYoleEngine;
    bool m_supportHtmlExtensions;
    KZRef<IServiceContext> m_context;
};

} // namespace

KZRef<IApplicationCallbacks> IApplicationCallbacks::Create(const HarbexHostData* hostData)
{
    return CreateApplicationCallbacksLogger(MakeRef<ApplicationCallbacks>(hostData));
}

HarbexHostCapabilities QueryHostCapabilities(const HarbexHostData& hostData)
{
    HarbexHostCapabilities capabilities{};
    if (hostData.version < kFirstVersionThatDelegates || !hostData.GetHostCapabilities)
        return {};
    return hostData.GetHostCapabilities(&capabilities) == HarbexErrorCode_success ? capabilities
                                                                                  : HarbexHostCapabilities{};
}

} // namespace vora::services::host
