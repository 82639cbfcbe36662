#include "commands/CmdUpdatePanelMenuItem.h"

#include "commands/CommandChecks.h"
#include "host/IApplicationCallbacks.h"

namespace vora::commands {
namespace {

using services::host::IApplicationCallbacks;

class CmdUpdatePanelMenuItemImpl final : public CmdUpdatePanelMenuItem {
public:
    CmdUpdatePanelMenuItemImpl(IServiceContext* context, IKZString* extensionId, IKZString* label, bool enabled,
                               bool checked)
        : m_appServices(context->GetService<IAppServices>()),
          m_callbacks(context->GetService<IApplicationCallbacks>()),
          m_extensionId(extensionId),
          m_label(label),
          m_enabled(enabled),
          m_checked(checked)
    {
    }

    HarbexErrorCode Execute() override
    {
        RequireRecord(m_appServices, m_extensionId);
        return m_callbacks->UpdateMenuItem(ToUTF8(m_extensionId), ToUTF8(m_label), m_enabled, m_checked);
    }

private:
    KZRef<IAppServices> m_appServices;
    KZRef<IApplicationCallbacks> m_callbacks;
    KZRef<IKZString> m_extensionId;
    KZRef<IKZString> m_label;
    bool m_enabled;
    bool m_checked;
};

} // namespace

CmdUpdatePanelMenuItem* CmdUpdatePanelMenuItem::Command(IServiceContext* context, IKZString* extensionId,
                                                        IKZString* menuItemLabel, IKZBool* enabled, IKZBool* checked)
{
    Require(context, "context not set");
    RequireText(extensionId, "extensionId not set");
    RequireText(menuItemLabel, "menuItemLabel not set");
    Require(enabled, "enable not set");
    Require(checked, "check not set");
    return MakeAutoReleased<CmdUpdatePanelMenuItemImpl>(context, extensionId, menuItemLabel, enabled->Value(),
                                                        checked->Value());
}

} // namespace vora::commands
