#include "commands/CmdGetSystemPath.h"

#include "commands/CommandChecks.h"
#include "core/Paths.h"
#include "host/IEnvironment.h"

namespace vora::commands {
namespace {

namespace host = services::host;

class CmdGetSystemPathImpl final : public CmdGetSystemPath {
public:
    CmdGetSystemPathImpl(IServiceContext* context, IKZString* extensionId, IKZString* type)
        : m_environment(context->GetService<host::IEnvironment>()),
          m_appServices(context->GetService<IAppServices>()),
          m_extensionId(extensionId),
          m_type(type)
    {
    }

    HarbexErrorCode Execute() override
    {
        m_path = ChangePathToURL(FindPath());
        return HarbexErrorCode_success;
    }

    IKZString* GetPath() const override { return m_path; }

private:
    IKZString* FindPath() const
    {
        if (m_type->Equals(host::USER_DATA_PATH))
            return m_environment->GetSystemPath(utility::kUserDataPath);
        if (m_type->Equals(host::MY_DOCUMENTS_PATH))
            return m_environment->GetSystemPath(utility::kMyDocumentsPath);
        if (m_type->Equals(host::APPLICATION_PATH))
            return ExtensionFolder();
        if (m_type->Equals(host::HOST_APPLICATION_PATH))
            return IKZEnvironment::Get()->ExecutablePath();
        if (m_type->Equals(host::COMMON_FILES_PATH))
            return m_environment->GetSystemPath(utility::kCommonFilesPath);
        HarbexException::InvalidParameter("GetSystemPath: Unknown path type <%@>", m_type);
    }

    IKZString* ExtensionFolder() const
    {
        const Service* record = m_appServices->GetServiceWithID(m_extensionId->CString());
        return record ? IKZString::Create(record->basePath) : IKZString::Empty();
    }

    KZRef<host::IEnvironment> m_environment;
    KZRef<IAppServices> m_appServices;
    KZRef<IKZString> m_extensionId;
    KZRef<IKZString> m_type;
    KZRef<IKZString> m_path;
};

} // namespace

CmdGetSystemPath* CmdGetSystemPath::Command(IServiceContext* context, IKZString* extensionId, IKZString* type)
{
    Require(context, "context not set");
    RequireText(extensionId, "extensionId not set");
    RequireText(type, "type not set");
    return MakeAutoReleased<CmdGetSystemPathImpl>(context, extensionId, type);
}

} // namespace vora::commands
