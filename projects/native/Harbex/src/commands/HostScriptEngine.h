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

// What the two script commands share: the caller's engine, and its answer to the last script.
template <class Command>
class ScriptCommand : public Command {
public:
    IKZString* GetResult() const override { return m_result; }

protected:
    ScriptCommand(IServiceContext* context, IKZString* extensionId, const char* prefix)
        : m_extensionId(extensionId), m_engine(context, extensionId, prefix)
    {
    }

    void Evaluate(IKZString* script)
    {
        m_engine.Prepare();
        m_result = m_engine.Evaluate(script);
    }

    const KZRef<IKZString> m_extensionId;

private:
    HostScriptEngine m_engine;
    KZRef<IKZString> m_result = IKZString::Empty();
};

} // namespace vora::commands
