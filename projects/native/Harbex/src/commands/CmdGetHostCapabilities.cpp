#include "commands/CmdGetHostCapabilities.h"

#include "commands/CommandChecks.h"
#include "host/IApplicationCallbacks.h"

namespace vora::commands {
namespace {

struct Capability {
    const char* name;
    bool HarbexHostCapabilities::*flag;
};

constexpr Capability kCapabilities[] = {
    {"EXTENDED_PANEL_MENU", &HarbexHostCapabilities::EXTENDED_PANEL_MENU},
    {"EXTENDED_PANEL_ICONS", &HarbexHostCapabilities::EXTENDED_PANEL_ICONS},
    {"DELEGATE_YOLE_ENGINE", &HarbexHostCapabilities::DELEGATE_YOLE_ENGINE},
    {"SUPPORT_HTML_EXTENSIONS", &HarbexHostCapabilities::SUPPORT_HTML_EXTENSIONS},
};

class CmdGetHostCapabilitiesImpl final : public CmdGetHostCapabilities {
public:
    explicit CmdGetHostCapabilitiesImpl(IServiceContext* context) : m_context(context) {}

    HarbexErrorCode Execute() override
    {
        const KZRef callbacks = m_context->GetService<services::host::IApplicationCallbacks>();
        HarbexException::Assert(callbacks, HarbexErrorCode_internalError, "appCallbacks is NULL");
        HarbexHostCapabilities reported{};
        const HarbexErrorCode code = callbacks->GetHostCapabilities(&reported);
        if (code == HarbexErrorCode_success)
            m_capabilities = reported;
        return code;
    }

    IKZString* GetResultXML() const override
    {
        IKZMutableString* xml = IKZMutableString::Create("<capabilities>"_kz);
        for (const auto& [name, flag] : kCapabilities)
            xml->AppendFormat(R"(<capability name="%@" value="%@"/>)", name, m_capabilities.*flag ? "true" : "false");
        return xml->Append("</capabilities>"_kz);
    }

    IKZMap* GetResultMap() const override
    {
        std::vector<IKZType*> names;
        std::vector<IKZType*> values;
        for (const auto& [name, flag] : kCapabilities) {
            names.push_back(IKZString::Literal(name));
            values.push_back(IKZBool::Create(m_capabilities.*flag));
        }
        return IKZMap::Create(names.data(), values.data(), static_cast<int>(names.size()));
    }

private:
    KZRef<IServiceContext> m_context;
    HarbexHostCapabilities m_capabilities{};
};

} // namespace

CmdGetHostCapabilities* CmdGetHostCapabilities::Command(IServiceContext* context, IKZString* extensionId)
{
    Require(context, "context not set");
    RequireText(extensionId, "inExtensionID not set");
    return MakeAutoReleased<CmdGetHostCapabilitiesImpl>(context);
}

} // namespace vora::commands
