#pragma once

#include "host/IAppServices.h"
#include "host/IApplicationCallbacks.h"

namespace vora::commands {

// The script engine that the host keeps for one extension. How far it has been prepared is noted on the extension's
// record, so a step that fails is the first to be tried next time.
class HostScriptEngine {
public:
    // `prefix` begins the message of each failure to prepare or evaluate.
    HostScriptEngine(IServiceContext* context, IKZString* extensionId, const char* prefix);

    // Allocates the engine, lets it include from the script's folder and loads the script, each unless done before.
    void Prepare();
    // The host's answer, which is empty when it gave none.
    IKZString* Evaluate(IKZString* script);
    // Takes the folder back, and disposes of the engine unless another extension shares it. The record then goes on
    // counting as a user, so an engine that was once shared stays. Failures are only logged.
    void Release();

private:
    Service& Record() const;
    void Allocate();
    void AddIncludePath();
    void LoadScriptFile();
    void RemoveIncludePath();
    void Dispose();

    KZRef<IAppServices> m_appServices;
    KZRef<services::host::IApplicationCallbacks> m_callbacks;
    KZRef<IKZString> m_extensionId;
    const char* m_prefix;
};

} // namespace vora::commands
