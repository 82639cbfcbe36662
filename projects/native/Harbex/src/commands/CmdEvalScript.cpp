#include "commands/CmdEvalScript.h"

#include "commands/CommandChecks.h"
#include "commands/HostScriptEngine.h"

#include <atomic>

namespace vora::commands {
namespace {

// Lets only one Guarded be at work at a time. A second one is refused rather than made to wait.
template <class Guarded>
class Protector {
public:
    explicit Protector(const char* message)
    {
        HarbexException::Assert(!s_inUse.exchange(true), HarbexErrorCode_unexpectedValue, "%s", message);
    }
    ~Protector() { s_inUse = false; }
    Protector(const Protector&) = delete;
    Protector& operator=(const Protector&) = delete;

private:
    static inline std::atomic<bool> s_inUse = false;
};

// Null for a unit that can stand in a string literal as it is.
const char* EscapeSequenceFor(char16_t unit)
{
    switch (unit) {
    case u'\'':
        return R"(\')";
    case u'\\':
        return R"(\\)";
    case u'\n':
        return R"(\n)";
    case u'\r':
        return R"(\r)";
    case u'\0':
        return R"(\x00)";
    case u'\u2028':
        return R"(\u2028)";
    case u'\u2029':
        return R"(\u2029)";
    default:
        return nullptr;
    }
}

void AppendLiteral(IKZMutableString* script, const IKZString* text)
{
    script->AppendChar(u'\'');
    for (char16_t unit : std::u16string_view(text->UTF16(), text->Length())) {
        if (const char* sequence = EscapeSequenceFor(unit))
            script->AppendFormat("%s", sequence);
        else
            script->AppendChar(unit);
    }
    script->AppendChar(u'\'');
}

IKZString* CreateCallText(IKZString* functionName, IKZList* parameters)
{
    IKZMutableString* script = IKZMutableString::Create(functionName)->AppendChar(u'(');
    IKZString* separator = IKZString::Empty();
    for (IKZType* parameter : Each(parameters)) {
        script->Append(std::exchange(separator, ", "_kz));
        if (auto* text = dynamic_cast<IKZString*>(parameter))
            AppendLiteral(script, text);
        else
            script->Append(parameter->Description());
    }
    return script->AppendChar(u')');
}

class CmdEvalScriptImpl final : public ScriptCommand<CmdEvalScript> {
public:
    CmdEvalScriptImpl(IServiceContext* context, IKZString* extensionId, IKZString* functionName, IKZList* parameters)
        : ScriptCommand(context, extensionId, "EvalScript: "), m_functionName(functionName), m_parameterList(parameters)
    {
    }

    HarbexErrorCode Execute() override
    {
        const Protector<CmdEvalScriptImpl> protector("EvalScript: Script already running");
        Require(m_extensionId, "EvalScript: m_extensionId may not be NULL");
        Require(m_functionName, "EvalScript: m_functionName may not be NULL");
        Require(m_parameterList, "EvalScript: m_parameterList may not be NULL");
        Evaluate(CreateCallText(m_functionName, m_parameterList));
        return HarbexErrorCode_success;
    }

private:
    KZRef<IKZString> m_functionName;
    KZRef<IKZList> m_parameterList;
};

} // namespace

CmdEvalScript* CmdEvalScript::Command(IServiceContext* context, IKZString* extensionId, IKZString* functionName,
                                      IKZList* parameters)
{
    Require(context, "EvalScript: context may not be NULL");
    return MakeAutoReleased<CmdEvalScriptImpl>(context, extensionId, functionName, parameters);
}

} // namespace vora::commands
