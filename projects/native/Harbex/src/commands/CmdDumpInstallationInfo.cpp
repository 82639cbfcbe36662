#include "commands/CmdDumpInstallationInfo.h"

#include "commands/CommandChecks.h"
#include "extension/IInfoDumper.h"

namespace vora::commands {
namespace {

using services::infodumper::IInfoDumper;

class CmdDumpInstallationInfoImpl final : public CmdDumpInstallationInfo {
public:
    explicit CmdDumpInstallationInfoImpl(IServiceContext* context) : m_dumper(context->GetService<IInfoDumper>()) {}

    HarbexErrorCode Execute() override { return m_dumper->DumpInstallationInfo(m_path); }
    IKZString* GetDumpPath() override { return m_path; }

private:
    KZRef<IInfoDumper> m_dumper;
    KZRef<IKZMutableString> m_path = IKZMutableString::Create();
};

} // namespace

CmdDumpInstallationInfo* CmdDumpInstallationInfo::Command(IServiceContext* context)
{
    Require(context, "context not set");
    return MakeAutoReleased<CmdDumpInstallationInfoImpl>(context);
}

} // namespace vora::commands
