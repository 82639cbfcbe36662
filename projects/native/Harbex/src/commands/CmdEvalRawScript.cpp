#include "commands/CmdEvalRawScript.h"

#include "commands/CommandChecks.h"
#include "commands/HostScriptEngine.h"
#include "thread/KZMutex.h"

namespace vora::commands {
namespace {

using kzfoundation::thread::KZMutex;

KZMutex evalScriptQueueMutex;

class CmdEvalRawScriptImpl final : public ScriptCommand<CmdEvalRawScript> {
public:
    CmdEvalRawScriptImpl(IServiceContext* context, IKZString* extensionId, IKZString* script, IKZString* internalId)
        : ScriptCommand(context, extensionId, "EvalRawScript: "), m_rawScript(script), m_internalId(internalId)
    {
    }

    HarbexErrorCode Execute() override
    {
        const KZMutex::ScopedLock lock(evalScriptQueueMutex);
        Require(m_extensionId, "EvalRawScript: m_extensionId may not be NULL");
        Require(m_rawScript, "EvalRawScript: m_rawScript may not be NULL");
        Require(m_internalId, "EvalRawScript: m_internalID may not be NULL");
        Evaluate(m_rawScript);
        return HarbexErrorCode_success;
    }

private:
    KZRef<IKZString> m_rawScript;
    KZRef<IKZString> m_internalId;
};

} // namespace

CmdEvalRawScript* CmdEvalRawScript::Command(IServiceContext* context, IKZString* extensionId, IKZString* script,
                                            IKZString* internalId)
{
    Require(context, "EvalRawScript: context may not be NULL");
    return MakeAutoReleased<CmdEvalRawScriptImpl>(context, extensionId, script, internalId);
}

} // namespace vora::commands
