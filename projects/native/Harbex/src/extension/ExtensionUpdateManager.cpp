#include "extension/IExtensionUpdateManager.h"

#include "event/IEventManager.h"
#include "host/IEnvironment.h"
#include "services/IDYServiceManager.h"
#include "services/IPreferencesService.h"

#include <ctime>

namespace vora::extension {

namespace {

using services::harbex::IPreferencesService;

// A check may outlast the manager, so this holds the preferences and not the manager's context.
class CheckForUpdatesListener final : public services::dyi::ICheckForUpdatesListener {
public:
    explicit CheckForUpdatesListener(IPreferencesService* preferences) : m_preferences(preferences) {}

    void OnCheckForUpdates(IKZString*, IKZString*, const servicemgr::api::UpdateExtensionsData& result) override
    {
        if (!result.eTag.empty())
            m_preferences->SetLastTqsETag(IKZString::Create(result.eTag));
        // A check that failed installed nothing, and must not say otherwise.
        if (result.statusCode != 0)
            return LogWarn("The check for extension updates failed with %d: %s", result.statusCode,
                           result.statusMessage.c_str());
        LogInfo("New extension were installed");
    }

private:
    KZRef<IPreferencesService> m_preferences;
};

int64_t Now()
{
    return std::time(nullptr);
}

bool IsCheckDue(IPreferencesService* preferences)
{
    IKZNumber* lastCheck = preferences->GetLastTqsUpdateCheck();
    IKZNumber* interval = preferences->GetTqsUpdateCheckIntervall();
    const int64_t now = Now();
    LogDebug("Last time checked is %@ and check intervall %@. Current time is %d", lastCheck, interval, now);
    // As integers the two could overflow, and "never" would come out as "always".
    return static_cast<double>(now) > lastCheck->DoubleValue() + interval->DoubleValue();
}

class ExtensionUpdateManager final : public IExtensionUpdateManager {
public:
    void Activate(IServiceContext* context) override
    {
        context->GetService<event::IEventManager>()->AddEventListener(event::EVENT_TYPE_VORA_CHECK_TQS_UPDATE, OnEvent,
                                                                      this);
        m_context = context;
    }

    void Deactivate(IServiceContext* context) override
    {
        m_context.Reset();
        context->GetService<event::IEventManager>()->RemoveEventListener(event::EVENT_TYPE_VORA_CHECK_TQS_UPDATE,
                                                                         OnEvent, this);
    }

private:
    static void OnEvent(const event::Event*, void* self)
    {
        LogDebug("Starting checking for updates");
        try {
            static_cast<ExtensionUpdateManager*>(self)->CheckForUpdates();
        } catch (...) {
            LogError("An error occurred while checking for extension updates");
        }
    }

    void CheckForUpdates()
    {
        auto* preferences = m_context->GetService<IPreferencesService>();
        if (!preferences->GetAdminOnlinePref() || !IsCheckDue(preferences))
            return;
        preferences->SetLastTqsUpdateCheck(IKZNumber::Create(Now()));
        IKZString* url = preferences->GetTqsManifestBaseUrl();
        if (url->IsEmpty())
            return;
        LogInfo("Performing an check for extension updates against '%@'", url);
        m_context->GetService<services::dyi::IDYServiceManager>()->CheckForUpdates(
            m_context->GetService<services::host::IEnvironment>()->GetAppName(), url, preferences->GetLastTqsETag(),
            MakeRef<CheckForUpdatesListener>(preferences));
    }

    KZRef<IServiceContext> m_context;
};

} // namespace

IExtensionUpdateManager* IExtensionUpdateManager::ExtensionUpdateManager()
{
    return MakeAutoReleased<extension::ExtensionUpdateManager>();
}

} // namespace vora::extension
