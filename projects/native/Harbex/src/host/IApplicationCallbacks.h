#pragma once

#include "HarbexHost.h"
#include "core/IService.h"

#include <string>

namespace vora::services::host {

// The only way to the host. Every call is logged, and a callback that the host left out answers an error code of its
// own. For a host that delegates the player, the UI service answers the menu, stream and player calls instead.
class IApplicationCallbacks : public IService {
public:
    static inline IKZString* const ID = "vora.internal.IApplicationCallbacks"_kz;
    static KZRef<IApplicationCallbacks> Create(const HarbexHostData* hostData);

    virtual HarbexErrorCode RegisterExtension(const std::string& extensionId, const std::string& extensionType,
                                              HarbexExtensionData* data) = 0;
    virtual HarbexErrorCode UnregisterExtension(const std::string& extensionId) = 0;
    // An empty id means the host's main menu. The position may be null, and the menu stays the caller's.
    virtual HarbexErrorCode SetMenu(const std::string& extensionId, const char* position, HarbexMenuItem* menu) = 0;
    virtual HarbexRequestResult RequestStateChange(const std::string& extensionId, HarbexStateChangeData data) = 0;

    virtual HarbexErrorCode AllocateEvalScriptEngine(const std::string& engineId) = 0;
    virtual HarbexErrorCode AllocateEvalScriptEngineType(const std::string& engineId,
                                                         HarbexExtensionPlayerType playerType) = 0;
    virtual HarbexErrorCode DisposeEvalScriptEngine(const std::string& engineId) = 0;
    virtual HarbexErrorCode AddScriptEngineIncludeSearchPath(const std::string& engineId, const std::string& path) = 0;
    virtual HarbexErrorCode RemoveScriptEngineIncludeSearchPath(const std::string& engineId,
                                                                const std::string& path) = 0;
    // The host may leave *outResult as it was. A text that it stores there stays the host's.
    virtual HarbexErrorCode EvalScript(const std::string& engineId, const std::string& script,
                                       const char** outResult) = 0;

    virtual HarbexErrorCode StreamWrite(void* stream, const void* bytes, unsigned long count) = 0;
    virtual HarbexErrorCode CloseStream(void* stream, bool success) = 0;
    virtual HarbexErrorCode AllocatePlayer(Opaque_YOLEPlayer** outPlayer, PlayerOptions options) = 0;
    virtual HarbexErrorCode DisposePlayer(Opaque_YOLEPlayer* player) = 0;
    // Whether the host can both allocate and dispose of players.
    virtual bool IsApplicationLifecyleCallbacksAvailable() = 0;

    virtual HarbexErrorCode GetHostCapabilities(HarbexHostCapabilities* capabilities) = 0;
    virtual HarbexErrorCode UpdateMenuItem(const std::string& extensionId, const std::string& label, bool enabled,
                                           bool checked) = 0;
    virtual HarbexErrorCode GetPanel(const std::string& extensionId, void** panelView,
                                     HarbexHtmlViewCallbacks* callbacks) = 0;
    virtual HarbexErrorCode EngineAllocated(void* engine) = 0;
    virtual HarbexErrorCode EngineDisposed(void* engine) = 0;
};

// What the library may rely on: nothing, unless the host's record is recent enough and its callback succeeds.
HarbexHostCapabilities QueryHostCapabilities(const HarbexHostData& hostData);

} // namespace vora::services::host
