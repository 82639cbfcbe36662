#include "commands/CmdGetExtensions.h"

#include "commands/CommandChecks.h"
#include "host/IEnvironment.h"

namespace vora::commands {
namespace {

using services::host::IEnvironment;

class CmdGetExtensionsImpl final : public CmdGetExtensions {
public:
    CmdGetExtensionsImpl(IServiceContext* context, IKZSet* wantedIds)
        : m_appServices(context->GetService<IAppServices>()),
          m_environment(context->GetService<IEnvironment>()),
          m_wantedIds(wantedIds)
    {
    }

    HarbexErrorCode Execute() override
    {
        m_appId = m_environment->GetAppId();
        for (int index = 0; index < m_appServices->GetTotalServices(); ++index) {
            IExtensionResult* extension = IExtensionResult::Create(m_appServices->GetServiceAt(index));
            if (m_wantedIds->IsEmpty() || m_wantedIds->Contains(extension->GetId()))
                m_extensions->Add(extension);
        }
        return HarbexErrorCode_success;
    }

    IKZString* GetAppId() const override { return m_appId; }
    IKZList* GetExtensions() const override { return m_extensions; }

private:
    KZRef<IAppServices> m_appServices;
    KZRef<IEnvironment> m_environment;
    KZRef<IKZSet> m_wantedIds;
    KZRef<IKZString> m_appId;
    KZRef<IKZMutableList> m_extensions = IKZMutableList::CreateRef();
};

} // namespace

CmdGetExtensions* CmdGetExtensions::Command(IServiceContext* context, IKZSet* extensionIds)
{
    Require(context, "CmdGetExtensions: Context not set");
    Require(extensionIds, "CmdGetExtensions: ExtensionIDSet not set");
    return MakeAutoReleased<CmdGetExtensionsImpl>(context, extensionIds);
}

} // namespace vora::commands
