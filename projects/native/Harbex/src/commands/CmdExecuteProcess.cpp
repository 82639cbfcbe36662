#include "commands/CmdExecuteProcess.h"

#include "IAsyncEventManager.h"
#include "commands/CommandChecks.h"
#include "event/IEventManager.h"
#include "extension/IExtensionRegistry.h"
#include "host/IEnvironment.h"
#include "system/Process.h"
#include "xml/XmlHelpers.h"

#include <sys/stat.h>

namespace vora::commands {
namespace {

using event::IEventManager;
using extension::IExtension;
using extension::IExtensionRegistry;
using internal::IAsyncEventManager;
using kzfoundation::system::Process;
using services::host::IEnvironment;

struct Executable {
    KZRef<IKZString> extensionId;
    KZRef<IKZString> id;
    KZRef<IKZString> path;
    KZRef<IKZList> arguments;
};

// The process may outlive the library's services, and only on the main thread can one tell whether it has.
class ExitAnnouncement final : public internal::ITask {
public:
    ExitAnnouncement(IEventManager* eventManager, const Executable& executable, int exitCode)
        : m_eventManager(eventManager),
          m_extensionId(executable.extensionId),
          m_data(IKZString::Format(R"(<Executable Id="%@"><exitCode>%d</exitCode></Executable>)",
                                   EscapeXMLContent(executable.id), exitCode))
    {
    }

    void Execute() override
    {
        const event::Event event{event::EVENT_TYPE_VORA_EXECUTABLE_EXIT, HarbexEventScope_Application,
                                 event::APP_ID_VORA, m_extensionId->CString(), m_data->CString()};
        m_eventManager->DispatchEvent(&event);
    }

private:
    KZRef<IEventManager> m_eventManager;
    KZRef<IKZString> m_extensionId;
    KZRef<IKZString> m_data;
};

class ProcessExecutor final : public IKZRunnable {
public:
    ProcessExecutor(IAsyncEventManager* tasks, IEventManager* eventManager, Executable executable)
        : m_tasks(tasks), m_eventManager(eventManager), m_executable(std::move(executable))
    {
    }

    void Run() override { m_tasks->PostMessage(MakeRef<ExitAnnouncement>(m_eventManager, m_executable, RunToEnd())); }

private:
    int RunToEnd() const
    {
        try {
            return Process::Execute(m_executable.path, m_executable.arguments);
        } catch (const IKZException& error) {
            error.Log(IKZLog::kError);
            return Process::kCannotStart;
        }
    }

    KZRef<IAsyncEventManager> m_tasks;
    KZRef<IEventManager> m_eventManager;
    Executable m_executable;
};

IKZString* FindDeclaredPath(IExtension* extension, IExtension::ExtensionDataType type, IKZString* executableId)
{
    IKZString* data = extension->GetExtensionData(type);
    if (!data)
        return nullptr;
    xml::IXPathEvaluator* evaluator = xml::IXPathEvaluator::Evaluator(data->CString());
    if (!evaluator->IsValid()) {
        LogWarn("ExecuteProcess: Invalid ExtensionData (%d) for %@", type, extension->GetId());
        return nullptr;
    }
    IKZString* query = "/ExtensionData/ExecutableList/Executable[@Id=$id and @Platform='mac']/text()"_kz;
    xml::IXPathResult* paths = evaluator->Evaluate(query, {{"id", executableId}});
    if (paths->GetNodes()->Count() > 2)
        LogWarn("ExecuteProcess: <%@> returned non-unique result for %@", query, extension->GetId());
    return paths->GetFirstNode()->GetContent();
}

void RequireRegularFile(const IKZString* path)
{
    struct stat status;
    if (stat(path->CString(), &status) != 0)
        HarbexException::InvalidParameter("ExecuteProcess: Executable not found <%@>", path);
    if (!S_ISREG(status.st_mode))
        HarbexException::InvalidParameter("ExecuteProcess: Executable is not a regular file <%@>", path);
}

class CmdExecuteProcessImpl final : public CmdExecuteProcess {
public:
    CmdExecuteProcessImpl(IServiceContext* context, IKZString* extensionId, IKZString* executableId, IKZList* arguments)
        : m_extensionId(extensionId),
          m_executableId(executableId),
          m_arguments(arguments),
          m_registry(context->GetService<IExtensionRegistry>()),
          m_environment(context->GetService<IEnvironment>()),
          m_eventManager(context->GetService<IEventManager>()),
          m_tasks(context->GetService<IAsyncEventManager>())
    {
    }

    HarbexErrorCode Execute() override
    {
        Require(m_extensionId, "ExecuteProcess: m_extensionId may not be NULL");
        Require(m_executableId, "ExecuteProcess: m_executableId may not be NULL");
        Require(m_arguments, "ExecuteProcess: m_arguments may not be NULL");
        IKZString* path = ExpandFolders(DeclaredPath());
        RequireRegularFile(path);
        Executable executable{m_extensionId, m_executableId, path, IKZList::CreateRef(m_arguments)};
        IKZThread::Create(MakeRef<ProcessExecutor>(m_tasks, m_eventManager, std::move(executable)));
        return HarbexErrorCode_success;
    }

private:
    IKZString* DeclaredPath() const
    {
        IExtension* extension = m_registry->GetExtension(m_extensionId);
        HarbexException::Assert(extension, HarbexErrorCode_extensionNotFound,
                                "ExecuteProcess: Extension not found <%@>", m_extensionId);
        for (const auto type : {IExtension::SpecialExtensionData, IExtension::DefaultExtensionData}) {
            if (IKZString* path = FindDeclaredPath(extension, type, m_executableId))
                return path;
        }
        HarbexException::InvalidParameter("ExecuteProcess: Executable path <%@> not specified for extension <%@>",
                                          m_executableId, m_extensionId);
    }

    IKZString* ExpandFolders(const IKZString* path) const
    {
        IKZMutableString* expanded = IKZMutableString::Create(path);
        expanded->ReplaceAll("%COMMON_FILES%"_kz, m_environment->GetSystemPath(utility::kCommonFilesPath));
        return expanded->TakeString();
    }

    KZRef<IKZString> m_extensionId;
    KZRef<IKZString> m_executableId;
    KZRef<IKZList> m_arguments;
    KZRef<IExtensionRegistry> m_registry;
    KZRef<IEnvironment> m_environment;
    KZRef<IEventManager> m_eventManager;
    KZRef<IAsyncEventManager> m_tasks;
};

} // namespace

CmdExecuteProcess* CmdExecuteProcess::Command(IServiceContext* context, IKZString* extensionId, IKZString* executableId,
                                              IKZList* arguments)
{
    Require(context, "ExecuteProcess: context may not be NULL");
    return MakeAutoReleased<CmdExecuteProcessImpl>(context, extensionId, executableId, arguments);
}

} // namespace vora::commands
