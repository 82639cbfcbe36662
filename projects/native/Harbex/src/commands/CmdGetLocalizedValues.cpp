#include "commands/CmdGetLocalizedValues.h"

#include "commands/CommandChecks.h"
#include "extension/IExtensionRegistry.h"
#include "extension/ILocalizationService.h"
#include "host/IEnvironment.h"

namespace vora::commands {
namespace {

class CmdGetLocalizedValuesImpl final : public CmdGetLocalizedValues {
public:
    CmdGetLocalizedValuesImpl(IServiceContext* context, IKZString* extensionId)
        : m_environment(context->GetService<services::host::IEnvironment>()),
          m_registry(context->GetService<extension::IExtensionRegistry>()),
          m_localization(context->GetService<services::harbex::ILocalizationService>()),
          m_extensionId(extensionId)
    {
    }

    HarbexErrorCode Execute() override
    {
        const extension::IExtension* found = m_registry->GetExtension(m_extensionId);
        if (!found)
            return HarbexErrorCode_extensionNotFound;
        m_values = m_localization->GetLocalizedStrings(
            extension::IExtension::GetPropertiesPath(found->GetBasePath(), m_environment->GetUserInterfaceLocale()));
        return HarbexErrorCode_success;
    }

    IKZMap* GetLocalizedValues() override { return m_values; }

private:
    KZRef<services::host::IEnvironment> m_environment;
    KZRef<extension::IExtensionRegistry> m_registry;
    KZRef<services::harbex::ILocalizationService> m_localization;
    KZRef<IKZString> m_extensionId;
    KZRef<IKZMap> m_values;
};

} // namespace

CmdGetLocalizedValues* CmdGetLocalizedValues::Command(IServiceContext* context, IKZString* extensionId)
{
    Require(context, "CmdGetLocalizedValues: Context not set");
    RequireText(extensionId, "CmdGetLocalizedValues: extensionID not set");
    return MakeAutoReleased<CmdGetLocalizedValuesImpl>(context, extensionId);
}

} // namespace vora::commands
