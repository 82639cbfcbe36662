#include "ui/IUIService.h"

#include "core/HarbexException.h"
#include "host/IApplicationCallbacks.h"
#include "ui/html/IHtmlService.h"
#include "ui/menu/IMenuService.h"
#include "ui/yole/IYoleService.h"

namespace vora::services::ui {
namespace {

constexpr HarbexErrorCode kRefused = HarbexErrorCode_internalError;

// The caller holds the service, because a modal dialog may run until after it has been deactivated.
template <class T>
KZRef<T> Require(const KZRef<T>& service)
{
    HarbexException::Assert(service != nullptr, HarbexErrorCode_internalError, "Service is NULL");
    return service;
}

class UIService final : public IUIService {
public:
    explicit UIService(const HarbexHostData* hostData)
    {
        if (!hostData)
            return;
        const HarbexHostCapabilities capabilities = host::QueryHostCapabilities(*hostData);
        m_hostSetMenu = hostData->SetMenu;
        m_isPlayerDelegated = capabilities.DELEGATE_YOLE_ENGINE;
        m_isHtmlDelegated = capabilities.DELEGATE_YOLE_ENGINE || capabilities.SUPPORT_HTML_EXTENSIONS;
    }

    void Activate(IServiceContext* context) override
    {
        try {
            m_yoleService = context->GetService<yole::IYoleService>();
            m_menuService = context->GetService<menu::IMenuService>();
            m_htmlService = context->GetService<html::IHtmlService>();
        } catch (const core::NoSuchServiceException&) {
            LogError("Unable to find one of the dependent services.");
        }
    }

    void Deactivate(IServiceContext*) override
    {
        m_yoleService.Reset();
        m_menuService.Reset();
        m_htmlService.Reset();
    }

    HarbexErrorCode LoadHtmlExtension(const HarbexExtensionData& extension) override
    {
        return m_isHtmlDelegated ? Require(m_htmlService)->LoadExtension(extension) : kRefused;
    }

    HarbexErrorCode UnloadHtmlExtension(const char* extensionId) override
    {
        return m_isHtmlDelegated ? Require(m_htmlService)->UnloadExtension(extensionId) : kRefused;
    }

    HarbexErrorCode SetMenu(const char* extensionId, const char* menuPosition, HarbexMenuItem* menu) override
    {
        if (!m_isPlayerDelegated)
            return kRefused;
        if (!extensionId)
            return m_hostSetMenu ? m_hostSetMenu(nullptr, menuPosition, menu) : HarbexErrorCode_setMenuCallbackNotFound;
        return m_menuService ? m_menuService->SetMenu(extensionId, menuPosition, menu) : kRefused;
    }

    HarbexErrorCode UpdateMenuItem(const char* extensionId, const char* label, bool enabled, bool checked) override
    {
        return m_isPlayerDelegated && m_menuService
                   ? m_menuService->UpdateMenuItem(extensionId, label, enabled, checked)
                   : kRefused;
    }

    HarbexErrorCode AllocatePlayer(Opaque_YOLEPlayer** player, PlayerOptions options) override
    {
        return m_isPlayerDelegated ? Require(m_yoleService)->AllocatePlayer(player, options) : kRefused;
    }

    HarbexErrorCode DisposePlayer(Opaque_YOLEPlayer* player) override
    {
        return m_isPlayerDelegated ? Require(m_yoleService)->DisposePlayer(player) : kRefused;
    }

    HarbexErrorCode StreamWrite(Opaque_YOLEStream* stream, const void* bytes, unsigned long count) override
    {
        return m_isPlayerDelegated ? Require(m_yoleService)->StreamWrite(stream, bytes, count) : kRefused;
    }

    HarbexErrorCode CloseStream(Opaque_YOLEStream* stream, bool success) override
    {
        return m_isPlayerDelegated ? Require(m_yoleService)->CloseStream(stream, success) : kRefused;
    }

    bool IsWindowTypeSupported(HarbexWindowType type) const override
    {
        return !m_isPlayerDelegated || (type != HarbexWindowType_Tooltip && type != HarbexWindowType_Custom);
    }

private:
    decltype(HarbexHostData::SetMenu) m_hostSetMenu = nullptr;
    KZRef<html::IHtmlService> m_htmlService;
    KZRef<yole::IYoleService> m_yoleService;
    KZRef<menu::IMenuService> m_menuService;
    bool m_isPlayerDelegated = false;
    bool m_isHtmlDelegated = false;
};

} // namespace

KZRef<IUIService> IUIService::Create(const HarbexHostData* hostData)
{
    return MakeRef<UIService>(hostData);
}

} // namespace vora::services::ui
