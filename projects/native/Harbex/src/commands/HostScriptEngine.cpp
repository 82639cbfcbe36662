#include "commands/HostScriptEngine.h"

#include "commands/CommandChecks.h"
#include "commands/DataConverter.h"
#include "core/EnumNames.h"

namespace vora::commands {
namespace {

// A host script may bring whole libraries with it.
constexpr int64_t kMaxScriptSize = int64_t{64} << 20;

std::string FolderOf(const std::string& path)
{
    return ToUTF8(IKZFile::DirName(IKZString::Create(path)));
}

std::string ReadScript(const std::string& path)
{
    return ToUTF8(
        DataConverter::ConvertToString(IKZFile::ReadAll(IKZString::Create(path), kMaxScriptSize), IKZEncoding::UTF8()));
}

} // namespace

HostScriptEngine::HostScriptEngine(IServiceContext* context, IKZString* extensionId, const char* prefix)
    : m_appServices(context->GetService<IAppServices>()),
      m_callbacks(context->GetService<services::host::IApplicationCallbacks>()),
      m_extensionId(extensionId),
      m_prefix(prefix)
{
}

Service& HostScriptEngine::Record() const
{
    return RequireRecord(m_appServices, m_extensionId, m_prefix);
}

void HostScriptEngine::Prepare()
{
    if (!Record().engineAllocated)
        Allocate();
    if (!Record().includePathSet && !Record().scriptPath.empty())
        AddIncludePath();
    Record().includePathSet = true;
    if (!Record().scriptFileLoaded && !Record().scriptPath.empty())
        LoadScriptFile();
    Record().scriptFileLoaded = true;
}

void HostScriptEngine::Allocate()
{
    const std::string engineId = Record().engineId;
    const HarbexErrorCode code =
        Record().IsHtml() ? m_callbacks->AllocateEvalScriptEngineType(engineId, HarbexExtensionPlayerType_Html)
                          : m_callbacks->AllocateEvalScriptEngine(engineId);
    HarbexException::Assert(code == HarbexErrorCode_success || code == HarbexErrorCode_engineRefcountIncreased,
                            HarbexErrorCode_engineAllocationFailure, "%sFailed to allocate scripting engine <%s>",
                            m_prefix, engineId);
    Record().engineAllocated = true;
}

void HostScriptEngine::AddIncludePath()
{
    const std::string engineId = Record().engineId;
    const std::string folder = FolderOf(Record().scriptPath);
    const HarbexErrorCode code = m_callbacks->AddScriptEngineIncludeSearchPath(engineId, folder);
    if (code == HarbexErrorCode_addIncludePathCallbackNotFound)
        LogInfo("Adding of include search path for JS scripts is not supported by this host application");
    else if (code != HarbexErrorCode_success)
        HarbexException::Throw(code, "%sFailed to add search include path <%@> on script engine <%s>", m_prefix, folder,
                               engineId);
}

void HostScriptEngine::LoadScriptFile()
{
    const std::string engineId = Record().engineId;
    std::string script;
    try {
        script = ReadScript(Record().scriptPath);
    } catch (const IKZException& error) {
        HarbexException::Throw(HarbexErrorCode_scriptFileLoadFailure,
                               "%sFailed to evaluate script file for scripting engine <%s> (%@)", m_prefix, engineId,
                               error.GetMessage());
    }
    const char* answer = nullptr;
    HarbexException::Assert(m_callbacks->EvalScript(engineId, script, &answer) == HarbexErrorCode_success,
                            HarbexErrorCode_scriptFileLoadFailure,
                            "%sFailed to evaluate script file for scripting engine <%s>", m_prefix, engineId);
}

IKZString* HostScriptEngine::Evaluate(IKZString* script)
{
    const std::string engineId = Record().engineId;
    const char* answer = nullptr;
    const HarbexErrorCode code = m_callbacks->EvalScript(engineId, ToUTF8(script), &answer);
    HarbexException::Assert(code == HarbexErrorCode_success, code, "%sFailed to evaluate script for engine <%s>",
                            m_prefix, engineId);
    return answer ? IKZString::Create(answer) : IKZString::Empty();
}

void HostScriptEngine::Release()
{
    try {
        if (Record().includePathSet && !Record().scriptPath.empty())
            RemoveIncludePath();
    } catch (const IKZException& error) {
        LogError("An error occurred while trying to clean up an unloaded extension: %@", error.GetMessage());
    }
    try {
        if (Record().engineAllocated &&
            !m_appServices->EngineForEngineIDExists(Record().engineId, m_extensionId->CString()))
            Dispose();
    } catch (const HarbexException& error) {
        LogError("%@ The error code is %s", error.GetMessage(), GetErrorCodeStr(error.GetErrorCode()));
    } catch (...) {
        // Whatever else the host throws must not keep the extension loaded.
    }
}

void HostScriptEngine::RemoveIncludePath()
{
    const std::string engineId = Record().engineId;
    const std::string folder = FolderOf(Record().scriptPath);
    const HarbexErrorCode code = m_callbacks->RemoveScriptEngineIncludeSearchPath(engineId, folder);
    if (code == HarbexErrorCode_removeIncludePathCallbackNotFound)
        LogInfo("Remove of include search path for JS scripts is not supported by this host application");
    else if (code != HarbexErrorCode_success)
        HarbexException::Throw(code, "EvalScript: Failed to remove search include path <%@> on script engine <%s>",
                               folder, engineId);
}

void HostScriptEngine::Dispose()
{
    const std::string engineId = Record().engineId;
    const HarbexErrorCode code = m_callbacks->DisposeEvalScriptEngine(engineId);
    HarbexException::Assert(code == HarbexErrorCode_success, code,
                            "SetIsLoaded: Failed to dispose scripting engine <%s>.", engineId);
    Record().engineAllocated = false;
}

} // namespace vora::commands
