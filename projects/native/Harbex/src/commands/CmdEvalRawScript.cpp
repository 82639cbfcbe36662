#include "commands/CmdEvalRawScript.h"

#include "commands/CommandChecks.h"
#include "commands/HostScriptEngine.h"
#include "thread/KZMutex.h"

namespace vora::commands {
namespace {

using kzfoundation::thread::KZMutex;

KZMutex evalScriptQueueMutex;

class CmdEvalRawScriptImpl final : public CmdEvalRawScript {
public:
    CmdEvalRawScriptImpl(IServiceContext* context, IKZString* extensionId, IKZString* script, IKZString* internalId)
        : m_extensionId(extensionId),
          m_rawScript(script),
          m_internalId(internalId),
          m_engine(context, extensionId, "EvalRawScript: ")
    {
    }

    HarbexErrorCode Execute() override
    {
        const KZMutex::ScopedLock lock(evalScriptQueueMutex);
        Require(m_extensionId, "EvalRawScript: m_extensionId may not be NULL");
        Require(m_rawScript, "EvalRawScript: m_rawScript may not be NULL");
        Require(m_internalId, "EvalRawScript: m_internalID may not be NULL");
        m_engine.Prepare();
        m_result = m_engine.Evaluate(m_rawScript);
        return HarbexErrorCode_success;
    }

    IKZString* GetResult() const override { return m_result; }

private:
    KZRef<IKZString> m_extensionId;
    KZRef<IKZString> m_rawScript;
    KZRef<IKZString> m_internalId;
    HostScriptEngine m_engine;
    KZRef<IKZString> m_result = IKZString::Empty();
};

} // namespace

CmdEvalRawScript* CmdEvalRawScript::Command(IServiceContext* context, IKZString* extensionId, IKZString* script,
                                            IKZString* internalId)
{
    Require(context, "EvalRawScript: context may not be NULL");
    return MakeAutoReleased<CmdEvalRawScriptImpl>(context, extensionId, script, internalId);
}

} // namespace vora::commands
