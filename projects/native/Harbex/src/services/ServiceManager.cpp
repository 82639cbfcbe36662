#include "services/IServiceManagerAPI.h"

#include "core/Foundation.h"
#include "core/ResourceUtility.h"
#include "launcher/Launcher.h"
#include "platform/Bundle.h"
#include "system/Folders.h"

#include <cerrno>
#include <mutex>
#include <stdexcept>
#include <sys/stat.h>
#include <unordered_set>

namespace vora::servicemgr::api {
namespace {

// A file that cannot be examined counts as there, so that the failure is reported for what it is when it is opened.
bool fileExists(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 || errno != ENOENT;
}

// One use of the launcher. It keeps the launcher loaded, whatever other threads do meanwhile.
class Launcher {
public:
    explicit Launcher(std::optional<platform::Bundle> bundle) : m_bundle(std::move(bundle)) {}

    template <class Function>
    Function* Resolve(const char* name) const
    {
        Function* function = m_bundle ? m_bundle->Find<Function>(name) : nullptr;
        if (!function)
            throw std::runtime_error(std::string("VORA Lib resolve error. Function not found:  ") + name);
        return function;
    }

    Status Take(Status_ record) const
    {
        Status status{record.code, OrEmpty(record.message)};
        Resolve<decltype(::FreeStatusData)>("FreeStatusData")(&record);
        return status;
    }

    UpdateExtensionsData Take(UpdateExtensionsData_ record) const
    {
        UpdateExtensionsData result{OrEmpty(record.eTag), record.statusCode, OrEmpty(record.statusMessage)};
        Resolve<decltype(::FreeUpdateExtensionsData)>("FreeUpdateExtensionsData")(&record);
        return result;
    }

    template <class Function, class... Arguments>
    Status Call(const char* name, Arguments... arguments) const
    {
        return Take(Resolve<Function>(name)(arguments...));
    }

private:
    std::optional<platform::Bundle> m_bundle;
};

// Looked up at registration: a thread of the launcher must never hold the reference that ends up unloading it.
std::atomic<decltype(&::FreeEventData)> s_freeEventData;

// The launcher's records of the events that wait for the main thread. The launcher reads no more from other processes
// while they hold too much, so each goes back once its event has been delivered, or at the latest when the launcher
// ends.
class HeldRecords {
public:
    static HeldRecords& Instance()
    {
        // Never destroyed, because a delivery may end while the process exits.
        static HeldRecords& s_instance = *new HeldRecords;
        return s_instance;
    }

    using Owner = std::unique_ptr<EventData_, decltype(&::FreeEventData)>;

    std::shared_ptr<const void> Hold(Owner record)
    {
        const std::lock_guard lock(m_mutex);
        m_records.insert(record.get());
        return std::shared_ptr<const void>(record.release(), [](const void* held) {
            Instance().GiveBack(static_cast<EventData_*>(const_cast<void*>(held)));
        });
    }

    void GiveBack(EventData_* record)
    {
        const std::lock_guard lock(m_mutex);
        if (m_records.erase(record))
            s_freeEventData.load()(record);
    }

    // While the launcher is still loaded.
    void GiveBackAll()
    {
        const std::lock_guard lock(m_mutex);
        for (EventData_* record : std::exchange(m_records, {}))
            s_freeEventData.load()(record);
    }

private:
    std::mutex m_mutex;
    std::unordered_set<EventData_*> m_records;
};

// An event that the launcher could not deliver, with what it says of it.
class UndeliveredEvent : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

EventData TakeEvent(EventData_* record)
{
    HeldRecords::Owner owner(KZNullPtr::CheckNotNull(record), s_freeEventData.load());
    if (record->failed)
        throw UndeliveredEvent(std::string("A fatal internal error occured") +
                               (record->statusMessage && *record->statusMessage ? ": " : "") +
                               OrEmpty(record->statusMessage));
    return {OrEmpty(record->type),
            OrEmpty(record->appId),
            record->scope,
            OrEmpty(record->extensionId),
            OrEmpty(record->data),
            record->statusCode,
            OrEmpty(record->statusMessage),
            HeldRecords::Instance().Hold(std::move(owner))};
}

void ReceiveEvent(void* listener, EventData_* record) noexcept
{
    const AutoReleasePoolScope pool;
    try {
        static_cast<IEventDataListener*>(listener)->OnEvent(TakeEvent(record));
    } catch (const UndeliveredEvent& exception) {
        // Such as events that another host overwrote before this one read them: the host is to know, and it goes on.
        LogWarn("%s", exception.what());
    } catch (const std::exception& exception) {
        LogError("An event from the launcher was dropped: %s", exception.what());
    } catch (...) {
        LogError("An event from the launcher was dropped");
    }
}

class ServiceManager final : public IServiceManagerAPI {
public:
    explicit ServiceManager(std::string path) : m_path(std::move(path)) {}
    ~ServiceManager() override { Terminate(); }

    Status YDMConnect(const std::string& callerId, std::string& reference) override
    {
        Status status = Open().Call<decltype(::YDMConnect)>("YDMConnect", callerId.c_str(), 1);
        reference = status.code == 0 ? status.message : "";
        return status;
    }

    Status YDMDisconnect(const std::string& callerId, const std::string& reference) override
    {
        return Open().Call<decltype(::YDMDisconnect)>("YDMDisconnect", callerId.c_str(), reference.c_str());
    }

    Status YDMFetchAccessToken(const std::string& callerId, const std::string& reference, const std::string& clientId,
                               const std::string& clientSecret, const std::string& userAccountGuid,
                               const std::string& serviceAccountGuid, const std::string& scope) override
    {
        return Open().Call<decltype(::YDMFetchAccessToken)>(
            "YDMFetchAccessToken", callerId.c_str(), reference.c_str(), clientId.c_str(), clientSecret.c_str(),
            userAccountGuid.c_str(), serviceAccountGuid.c_str(), scope.c_str());
    }

    Status YDMFetchAccounts(const std::string& callerId, const std::string& reference, const std::string& clientId,
                            std::string& accounts) override
    {
        Status status = Open().Call<decltype(::YDMFetchAccounts)>("YDMFetchAccounts", callerId.c_str(),
                                                                  reference.c_str(), clientId.c_str());
        accounts = status.code == 0 ? std::exchange(status.message, {}) : "";
        return status;
    }

    Status YDMSetProxyCredentials(const std::string& callerId, const std::string& userName,
                                  const std::string& password) override
    {
        return Open().Call<decltype(::YDMSetProxyCredentials)>("YDMSetProxyCredentials", callerId.c_str(),
                                                               userName.c_str(), password.c_str());
    }

    Status RegisterForEvents(const std::string& clientId, IEventDataListener* listener) override
    {
        const Launcher launcher = Open();
        const auto registerForEvents = launcher.Resolve<decltype(::RegisterForEvents)>("RegisterForEvents");
        s_freeEventData = launcher.Resolve<decltype(::FreeEventData)>("FreeEventData");
        Status_ status{};
        registerForEvents(clientId.c_str(), ReceiveEvent, listener, &status);
        return launcher.Take(status);
    }

    Status DispatchEvent(const std::string& clientId, const EventData& event) override
    {
        const Launcher launcher = Open();
        const EventData_ record{event.type.c_str(), event.scope, event.appId.c_str(), event.extensionId.c_str(),
                                event.data.c_str()};
        Status_ status{};
        launcher.Resolve<decltype(::DispatchEvent)>("DispatchEvent")(clientId.c_str(), &record, &status);
        return launcher.Take(status);
    }

    UpdateExtensionsData CheckForUpdates(const std::string& appName, const std::string& updateUrl,
                                         const std::string& eTag) override
    {
        const Launcher launcher = Open();
        UpdateExtensionsData_ result{};
        launcher.Resolve<decltype(::CheckForUpdates)>("CheckForUpdates")(appName.c_str(), updateUrl.c_str(),
                                                                         eTag.c_str(), &result);
        return launcher.Take(result);
    }

    void Terminate() override
    {
        std::unique_lock lock(m_mutex);
        std::optional<platform::Bundle> bundle = std::exchange(m_bundle, std::nullopt);
        lock.unlock();
        if (!bundle)
            return;
        if (const auto terminate = bundle->Find<decltype(::Terminate2)>("Terminate2")) {
            terminate();
            HeldRecords::Instance().GiveBackAll();
        } else
            bundle->KeepLoaded(); // Its threads cannot be stopped.
    }

private:
    Launcher Open()
    {
        const std::lock_guard lock(m_mutex);
        if (!m_bundle)
            m_bundle = platform::Bundle::OpenLibrary(m_path);
        return Launcher(m_bundle);
    }

    const std::string m_path;
    std::mutex m_mutex;
    std::optional<platform::Bundle> m_bundle;
};

} // namespace

std::string GetLibraryPath(ServiceManagerLauncherVersion version)
{
    const char* folder = version == ServiceManagerLauncherVersion::DY6 ? "DY6ServiceManager" : "QEXServiceManager4";
    return kzfoundation::system::LibraryFolder() + "/Application Support/Orvel/" + folder +
           "/lib/ServiceManager-Launcher.dylib";
}

std::unique_ptr<IServiceManagerAPI> IServiceManagerAPI::Create(ServiceManagerLauncherVersion version)
{
    if (!ServiceManagerExists(version))
        throw std::runtime_error("VORA is not installed");
    return std::make_unique<ServiceManager>(GetLibraryPath(version));
}

bool IServiceManagerAPI::ServiceManagerExists(ServiceManagerLauncherVersion version)
{
    return fileExists(GetLibraryPath(version));
}

} // namespace vora::servicemgr::api
