#include "ui/html/IHtmlExtension.h"

#include "core/Preferences.h"
#include "core/ResourceUtility.h"
#include "host/IApplicationCallbacks.h"
#include "host/IEnvironment.h"
#include "ui/html/HarbexHtmlIpcServerEndpoint.h"
#include "ui/html/HarbexHtmlView.h"
#include "ui/html/HtmlEngineMonitor.h"
#include "ui/html/UidUtility.h"
#include "ui/window/INativeWindow.h"

#include <algorithm>

namespace vora::services::ui::html {
namespace {

using namespace std::chrono_literals;
using vora::harbex::util::ResourceUtility;
using vora::harbex::util::UidUtility;
using window::INativeWindow;

// An engine that takes longer over a call counts as dead.
constexpr auto kAnswerLimit = 3s;
// How long an engine that was told to end may take over it.
constexpr auto kExitLimit = 1s;
constexpr double kWindowOrigin = 200;
constexpr int64_t kDefaultSide = 200;

HarbexExtensionGeometry UsableGeometry(const HarbexExtensionGeometry* declared)
{
    HarbexExtensionGeometry geometry = declared ? *declared : HarbexExtensionGeometry{};
    for (int64_t* side : {&geometry.width, &geometry.height})
        *side = *side > 0 ? std::min<int64_t>(*side, platform::Surface::kMaxSide) : kDefaultSide;
    return geometry;
}

IKZString* EnginePath(host::IEnvironment* environment)
{
    IKZString* folder = environment->GetHtmlEngineLocation();
    if (!folder)
        folder = IKZFile::Join(ResourceUtility::GetVoraSystemDirectory(), "html"_kz);
    return IKZFile::Join(folder, "QEXHtmlEngine.app/Contents/MacOS/QEXHtmlEngine"_kz);
}

class HtmlExtension final : public IHtmlExtension {
public:
    // What is needed of the record is copied, because the extension may be unregistered while it runs.
    HtmlExtension(const HarbexExtensionData& data, std::string folder, HarbexExtensionUnloadPolicy unloadPolicy,
                  KZRef<IServiceContext> context)
        : m_context(std::move(context)),
          m_id(OrEmpty(data.extensionId)),
          m_name(OrEmpty(data.extensionName)),
          m_mainPath(OrEmpty(data.mainUTF8Path)),
          m_folder(std::move(folder)),
          m_windowType(data.windowType),
          m_geometry(UsableGeometry(data.defaultGeometry)),
          m_unloadPolicy(unloadPolicy),
          m_window(INativeWindow::Create(m_context->GetService<host::IApplicationCallbacks>(), m_windowType, true))
    {
    }

    ~HtmlExtension() override
    {
        if (m_monitor)
            m_monitor->cancel();
        StopServerEndpoint();
        if (m_view)
            m_view->SetClientEndpoint({});
        m_window.reset();
        m_view.reset();
        if (m_serverEndpoint)
            m_serverEndpoint->removeAllEventListeners();
        if (TerminateEngine())
            m_monitor->WaitForExit(kExitLimit);
        ReleaseEngine();
    }

    HarbexErrorCode Load() override
    {
        if (!InitWindow())
            return HarbexErrorCode_internalError;
        LogInfo("TEST-LOADEXTENSION-PERFORMANCE, HARBEX, Init IpcServerEndpoint...");
        if (!CreateServerEndpoint())
            return HarbexErrorCode_internalError;
        LogInfo("TEST-LOADEXTENSION-PERFORMANCE, HARBEX, Fork client process...");
        if (!LaunchEngine())
            return HarbexErrorCode_internalError;
        FillWindow();
        return HarbexErrorCode_success;
    }

    void StopServerEndpoint() override
    {
        if (m_serverEndpoint)
            m_serverEndpoint->stop();
    }

    void ConnectClientEndpoint() override
    {
        if (!m_link->Connect(m_clientName))
            throw platform::LinkError("cannot connect to the engine's endpoint");
        SetClientEndpoint({m_link, m_task});
    }

    void ActivateWindow() override
    {
        // A modal dialog's view has had the focus, and lost it again, by the time the window returns.
        const std::weak_ptr viewToFocus = m_windowType == HarbexWindowType_ModalDialog ? nullptr : m_view;
        m_window->SetWindowActive();
        if (HarbexHtmlView* view = viewToFocus.lock().get())
            view->gainFocus();
    }

    HarbexHtmlView* GetHtmlView() override { return m_view.get(); }
    ClientEndpoint GetClientEndpoint() override { return m_clientEndpoint; }
    HarbexHtmlIpcServerEndpoint* GetServerEndpoint() override { return m_serverEndpoint.get(); }
    INativeWindow* GetNativeWindow() override { return m_window.get(); }
    std::optional<pid_t> GetEngineId() override { return m_task ? std::optional(m_task->Id()) : std::nullopt; }

    const std::string& GetFolder() override { return m_folder; }

    HarbexExtensionData GetExtensionData() override
    {
        return {.inPlayerType = HarbexExtensionPlayerType_Html,
                .mainUTF8Path = m_mainPath.c_str(),
                .windowType = m_windowType,
                .defaultGeometry = &m_geometry,
                .extensionName = m_name.c_str(),
                .extensionId = m_id.c_str()};
    }

private:
    platform::Size GetSize() const { return {double(m_geometry.width), double(m_geometry.height)}; }

    bool InitWindow()
    {
        if (!m_window) {
            LogError("Extension %s has a window type that HTML cannot be shown in", m_id);
            return false;
        }
        return m_window->Init({.type = m_windowType,
                               .extensionId = m_id,
                               .unloadPolicy = m_unloadPolicy,
                               .bounds = {kWindowOrigin, kWindowOrigin, GetSize().width, GetSize().height}});
    }

    bool CreateServerEndpoint()
    {
        m_serverEndpoint = HarbexHtmlIpcServerEndpoint::Create(*this, m_context, *m_link);
        const bool isRegistered = m_link->Register(m_serverName);
        if (!isRegistered)
            LogError("Unable to create IPC endpoint for server");
        return isRegistered;
    }

    bool LaunchEngine()
    {
        auto* environment = m_context->GetService<host::IEnvironment>();
        IKZString* path = EnginePath(environment);
        if (!IKZFile::Exists(path)) {
            LogError("Unable to find QEXHtmlEngine.app");
            return false;
        }
        m_task = platform::Task::Launch(ToUTF8(path), {m_serverName, m_clientName, ToUTF8(environment->GetAppId()),
                                                       ToUTF8(environment->GetAppVersion()), m_id,
                                                       std::to_string(GetAsFoundationLogLevel())});
        if (!m_task)
            return false;
        m_link->Admit(m_task->Id());
        m_monitor = std::make_unique<HtmlEngineMonitor>(*m_task, [this] { OnEngineExit(); });
        return true;
    }

    void FillWindow()
    {
        m_view = std::make_shared<HarbexHtmlView>(GetSize());
        m_window->SetWindowTitle(m_name);
        LogInfo("TEST-LOADEXTENSION-PERFORMANCE, HARBEX, Set window content...");
        m_window->SetContent(m_view->Handle());
        m_window->SetContentSize(int(m_geometry.width), int(m_geometry.height));
    }

    void SetClientEndpoint(const ClientEndpoint& endpoint)
    {
        m_clientEndpoint = endpoint;
        if (m_view)
            m_view->SetClientEndpoint(endpoint);
    }

    void OnEngineExit()
    {
        LogError("QEXHtmlEngine exits, unload extension");
        StopServerEndpoint();
        SetClientEndpoint({});
        ReleaseEngine();
        m_window->CloseWindow();
    }

    // True when the engine has agreed to end.
    bool TerminateEngine()
    {
        if (!m_clientEndpoint)
            return false;
        try {
            m_clientEndpoint.Call(html_engine::Client::terminate);
        } catch (const platform::LinkError&) {
            LogError("Unable to terminate QEXHtmlEngine");
            return false;
        }
        // The unload may have come from a call of the engine, which would still be waiting for the answer.
        m_link->Invalidate();
        return true;
    }

    void ReleaseEngine()
    {
        m_monitor.reset();
        m_task.reset();
        m_link->Invalidate();
        platform::Link::Unregister(m_clientName);
    }

    const KZRef<IServiceContext> m_context;
    const std::string m_id;
    const std::string m_name;
    const std::string m_mainPath;
    const std::string m_folder;
    const HarbexWindowType m_windowType;
    HarbexExtensionGeometry m_geometry;
    const HarbexExtensionUnloadPolicy m_unloadPolicy;
    const std::string m_serverName = ToUTF8(UidUtility::GetUniqueString());
    const std::string m_clientName = ToUTF8(UidUtility::GetUniqueString());
    const std::shared_ptr<platform::Link> m_link = platform::Link::Create(kAnswerLimit);
    std::unique_ptr<INativeWindow> m_window;
    std::shared_ptr<HarbexHtmlIpcServerEndpoint> m_serverEndpoint;
    ClientEndpoint m_clientEndpoint;
    std::shared_ptr<HarbexHtmlView> m_view;
    std::shared_ptr<platform::Task> m_task;
    std::unique_ptr<HtmlEngineMonitor> m_monitor;
};

} // namespace

KZRef<IHtmlExtension> IHtmlExtension::Create(const HarbexExtensionData& data, std::string folder,
                                             HarbexExtensionUnloadPolicy unloadPolicy, KZRef<IServiceContext> context)
{
    return MakeRef<HtmlExtension>(data, std::move(folder), unloadPolicy, std::move(context));
}

} // namespace vora::services::ui::html
