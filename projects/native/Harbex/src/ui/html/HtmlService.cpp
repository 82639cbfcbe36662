#include "ui/html/IHtmlService.h"

#include "commands/CmdSetIsLoaded.h"
#include "core/Preferences.h"
#include "host/IAppServices.h"
#include "services/IVerificationService.h"
#include "ui/html/HarbexHtmlIpcServerEndpoint.h"
#include "ui/html/IHtmlExtension.h"
#include "ui/window/INativeWindow.h"

#include <map>
#include <set>

namespace vora::services::ui::html {
namespace {

using services::harbex::IVerificationService;

class HtmlService final : public IHtmlService {
public:
    explicit HtmlService(HarbexExtensionUnloadPolicy unloadPolicy) : m_unloadPolicy(unloadPolicy) {}

    void Activate(IServiceContext* context) override
    {
        m_context = context;
        m_verification = context->GetService<IVerificationService>();
    }

    void Deactivate(IServiceContext*) override
    {
        while (!m_extensions.empty())
            Drop(m_extensions.begin());
        m_context.Reset();
        m_verification.Reset();
    }

    HarbexErrorCode LoadExtension(const HarbexExtensionData& data) override
    {
        // The record need not survive a call into the host.
        const std::string id = data.extensionId;
        LogInfo("TEST-LOADEXTENSION-PERFORMANCE, HARBEX, LoadExtension %s begin.", id);
        if (ActivateIfRunning(id))
            return EndLoad(id, HarbexErrorCode_success);

        const Service* record = FindRecord(id);
        if (!record) {
            LogError("Unable to find extension %s", id);
            return EndLoad(id, HarbexErrorCode_extensionNotFound);
        }
        // The extension is shown from the very folder that was verified, whatever becomes of its record.
        const std::string folder = record->basePath;
        int signingStatus = 0;
        if (const HarbexErrorCode result = Verify(*record, folder, signingStatus); result != HarbexErrorCode_success) {
            // The signing library's status has numbers of its own: its 51 is not the answer's 51.
            LogError("Signature verification failed for extension %s: the signing library answers %d %s", id,
                     signingStatus, services::harbex::SigningStatusName(signingStatus));
            return result;
        }
        return EndLoad(id, Start(id, IHtmlExtension::Create(data, folder, m_unloadPolicy, m_context)));
    }

    HarbexErrorCode UnloadExtension(const char* extensionId) override
    {
        // The text may belong to the window that is about to go.
        const std::string id = extensionId;
        const auto entry = m_extensions.find(id);
        if (entry == m_extensions.end()) {
            LogError("Failed to unload extension %s as it is not loaded", id);
            return HarbexErrorCode_extensionNotFound;
        }
        Drop(entry);
        SetIsLoaded(id, false);
        return HarbexErrorCode_success;
    }

private:
    using Extensions = std::map<std::string, KZRef<IHtmlExtension>>;

    static HarbexErrorCode EndLoad(const std::string& id, HarbexErrorCode result)
    {
        LogInfo("TEST-LOADEXTENSION-PERFORMANCE, HARBEX, LoadExtension %s end.", id);
        return result;
    }

    const Service* FindRecord(const std::string& id) const
    {
        return m_context->GetService<IAppServices>()->GetServiceWithID(id.c_str());
    }

    // An extension whose engine has died stays loaded if closing its window did not unload it. It does not count
    // as running, so that loading it again brings it back.
    bool ActivateIfRunning(const std::string& id)
    {
        const auto entry = m_extensions.find(id);
        if (entry == m_extensions.end() || !entry->second->GetEngineId())
            return m_starting.contains(id);
        LogInfo("Extension %s already loaded, activating it...", id);
        IHtmlExtension& extension = *entry->second;
        // The request may come from a host script that the dialog's own page waits for.
        if (extension.GetExtensionData().windowType == HarbexWindowType_ModalDialog)
            extension.GetServerEndpoint()->clientBrowserInitialized();
        else
            extension.GetNativeWindow()->SetWindowActive();
        return true;
    }

    HarbexErrorCode Verify(const Service& record, const std::string& folder, int& signingStatus)
    {
        if (record.debug || GetPlayerDebugMode() || record.pluginExtension)
            return HarbexErrorCode_success;
        LogInfo("TEST-LOADEXTENSION-PERFORMANCE, HARBEX, Verify signature begin.");
        const HarbexErrorCode result = m_verification->Verify(
            IKZString::Create(folder), nullptr, IKZString::Create(record.id), IKZBool::Create(false), &signingStatus);
        LogInfo("TEST-LOADEXTENSION-PERFORMANCE, HARBEX, Verify signature end.");
        return result;
    }

    HarbexErrorCode Start(const std::string& id, KZRef<IHtmlExtension> extension)
    {
        if (m_extensions.contains(id))
            UnloadExtension(id.c_str());

        LogInfo("TEST-LOADEXTENSION-PERFORMANCE, HARBEX, PrepareLoad begin.");
        const HarbexErrorCode result = Load(id, *extension);
        LogInfo("TEST-LOADEXTENSION-PERFORMANCE, HARBEX, PrepareLoad end.");
        if (result == HarbexErrorCode_success) {
            m_extensions.emplace(id, std::move(extension));
            SetIsLoaded(id, true);
        }
        return result;
    }

    // The host may ask for the same extension again while it shows the palette.
    HarbexErrorCode Load(const std::string& id, IHtmlExtension& extension)
    {
        const auto forget = [this](const std::string* starting) { m_starting.erase(*starting); };
        const std::unique_ptr<const std::string, decltype(forget)> guard(&id, forget);
        m_starting.insert(id);
        return extension.Load();
    }

    // The entry leaves the map first, because deleting a window may call the host, and the host this service.
    void Drop(Extensions::iterator entry) { m_extensions.extract(entry).mapped()->StopServerEndpoint(); }

    // An extension that was unregistered while it ran has no record left to mark.
    void SetIsLoaded(const std::string& id, bool isLoaded)
    {
        const AutoReleasePoolScope pool;
        if (FindRecord(id))
            commands::CmdSetIsLoaded::Command(m_context, "DUMMY"_kz, IKZString::Create(id), IKZBool::Create(isLoaded))
                ->Execute();
    }

    const HarbexExtensionUnloadPolicy m_unloadPolicy;
    Extensions m_extensions;
    std::set<std::string> m_starting;
    KZRef<IServiceContext> m_context;
    KZRef<IVerificationService> m_verification;
};

} // namespace

KZRef<IHtmlService> IHtmlService::Create(HarbexExtensionUnloadPolicy unloadPolicy)
{
    return MakeRef<HtmlService>(unloadPolicy);
}

} // namespace vora::services::ui::html
