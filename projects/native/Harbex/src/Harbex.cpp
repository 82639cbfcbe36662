#include "HarbexAliases.h"

#include "ExportFrame.h"
#include "core/EnumNames.h"
#include "core/Guards.h"
#include "core/HarbexException.h"
#include "core/Notifications.h"
#include "core/VersionString.h"
#include "event/IEventManager.h"
#include "host/IAppServices.h"
#include "host/PanelLists.h"
#include "host/UrlRequests.h"
#include "services/IYDMService.h"

#include "AtExit.h"
#include "platform/RunLoop.h"
#include "thread/TLS.h"

#include <dlfcn.h>
#include <filesystem>
#include <link.h>

using namespace vora;
using namespace vora::internal;

namespace {

constexpr IKZLog::Level kInfo = IKZLog::kInfo;
constexpr IKZLog::Level kDebug = IKZLog::kDebug;

// The library counts as set up until its last service has stopped, because services call the exports as they do.
void ShutDown()
{
    AutoReleasePoolScope pool;
    if (const KZRef<IHarbex> harbex = gHarbexInstance) {
        harbex->Shutdown();
        gHarbexInstance.Reset();
    }
}

// For a host that ends without HarbexTerminate. A callback of the host may also exit inside set-up, before the core
// object is handed to gHarbexInstance. The one that is still starting is stopped then, or the services that it has
// started would outlive the process: the socket of the event bus is left in the shared folder.
void ShutDownAtExit()
{
    if (gHarbexInstance)
        Quietly(ShutDown);
    else
        Quietly([] { IHarbex::GetInstance()->Shutdown(); });
}

// The exiting thread's own objects go before any static object and any function given to atexit, so the library
// stops while everything that it has used since set-up is still there: the toolkit's statics made at the first window,
// and the library's own made at first use. In the library itself, such an object would keep it loaded until the thread
// ends, so the object lives in a helper beside it that is never unloaded. Without the helper, the library uses its own
// copy of the helper's code, and then stays loaded.
using RunAtThreadEnd = decltype(HarbexRunAtThreadEnd);

// The file that this library was loaded from, or the empty text.
std::string OwnPath()
{
    Dl_info self;
    return dladdr(reinterpret_cast<void*>(&HarbexSetup), &self) && self.dli_fname ? self.dli_fname : "";
}

// A program that holds the library's code itself cannot unload it, and has no helper beside it.
bool IsPartOfTheProgram()
{
    Dl_info self;
    link_map* map = nullptr;
    return dladdr1(reinterpret_cast<void*>(&HarbexSetup), &self, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) &&
           map && map->l_name[0] == '\0';
}

struct ExitHelper {
    RunAtThreadEnd* runAtThreadEnd = HarbexRunAtThreadEnd;
    // The library file that looked for the helper beside itself in vain.
    std::string missingBeside;
};

ExitHelper FindExitHelper()
{
    const std::string self = OwnPath();
    if (self.empty() || IsPartOfTheProgram())
        return {};
    const std::string path = std::filesystem::path(self).replace_filename("libHarbexAtExit.so");
    void* helper = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (auto* found = helper ? reinterpret_cast<RunAtThreadEnd*>(dlsym(helper, "HarbexRunAtThreadEnd")) : nullptr)
        return {found, {}};
    return {HarbexRunAtThreadEnd, self};
}

// Looked for at the first set-up.
const ExitHelper& TheExitHelper()
{
    static const ExitHelper s_helper = FindExitHelper();
    return s_helper;
}

// Set at the first set-up.
RunAtThreadEnd* s_exitHelper = nullptr;

// The shutdown at exit belongs to the set-up that is live, and to the end of the thread that made it.
void ShutDownAtExitOfThisThread()
{
    s_exitHelper = TheExitHelper().runAtThreadEnd;
    s_exitHelper(ShutDownAtExit);
}

// Once the library is no longer set up, the end of the thread that set it up has nothing to shut down. The host may
// then unload the library, and that end would call into code that has gone.
void NoShutDownAtExit()
{
    if (s_exitHelper)
        s_exitHelper(nullptr);
}

// Once a process, after set-up, when the log has its file. It is an error of the installation, and shows at the
// default level.
void SayIfTheExitHelperIsMissing()
{
    static bool s_said = false;
    if (const std::string& library = TheExitHelper().missingBeside; !library.empty() && !std::exchange(s_said, true))
        LogQuietly(IKZLog::kError,
                   "libHarbexAtExit.so is missing beside %s: the library stays loaded, even after it "
                   "is unloaded, until the thread that set it up ends",
                   library.c_str());
}

// While it is set up, the library stays loaded even if the host unloads it. Its shutdown waits for threads that use
// the loader, and the loader holds its own lock while it unloads a library, so a shutdown from there could wait for
// ever. A host that unloads it without HarbexTerminate has it shut down at the exit instead.
void* s_loadedWhileSetUp = nullptr;

void StayLoadedWhileSetUp()
{
    if (const std::string self = OwnPath(); !s_loadedWhileSetUp && !self.empty())
        s_loadedWhileSetUp = dlopen(self.c_str(), RTLD_LAZY | RTLD_NOLOAD);
}

// Only inside a call of the host, which keeps the library loaded itself until the call returns.
void MayUnload()
{
    if (void* self = std::exchange(s_loadedWhileSetUp, nullptr))
        dlclose(self);
}

// After a set-up that failed, and after a terminate. A shutdown that failed leaves the library set up: it stays loaded,
// and shuts down at the exit.
void LeaveIfNoLongerSetUp()
{
    if (gHarbexInstance)
        return;
    NoShutDownAtExit();
    MayUnload();
}

// Set as the library's static objects go. At the process's exit they go before the library's unload functions run;
// when a host unloads the library, those run first.
bool s_staticObjectsAreGone = false;
struct StaticObjects {
    ~StaticObjects() { s_staticObjectsAreGone = true; }
} s_staticObjects;

// The library is not set up when it is unloaded, but the run loop still holds its code. At the exit there is nothing
// to take back.
[[gnu::destructor]] void LeaveAtUnload()
{
    if (s_staticObjectsAreGone)
        return;
    platform::DetachFromRunLoop();
    kzfoundation::thread::TLS::ForgetThreads();
}

template <class Work>
int RunEventExport(const char* name, const char* unexpectedLine, Work work)
{
    static constexpr int kFailed = 1;
    const ExportFrame frame{name, unexpectedLine, false, [](HarbexErrorCode) { return kFailed; }, kFailed};
    return RunExport(frame, {}, [&](IHarbex& harbex) {
        work(*harbex.GetEventManager());
        return 0;
    });
}

int HarbexProcessYDMErrorCodeFromException(HarbexErrorCode code)
{
    return code == HarbexErrorCode_invalidParam ? HarbexYDM_InvalidParam : HarbexYDM_Failed;
}

using services::harbex::IYDMService;

template <class... Parameters, class... Args>
int RunSignInExport(const char* name, const char* unexpectedLine, int (IYDMService::*operation)(Parameters...),
                    Args... args)
{
    const ExportFrame frame{name, unexpectedLine, false, HarbexProcessYDMErrorCodeFromException, HarbexYDM_Unknown};
    return RunExport(frame, {}, [&](IHarbex& harbex) { return (harbex.GetYDMService().Get()->*operation)(args...); });
}

} // namespace

HarbexErrorCode HarbexSetup(const HarbexHostData* hostData, const HarbexSkinInfo* skinInfo,
                            int64_t isApplicationOffline)
{
    StayLoadedWhileSetUp();
    const HarbexErrorCode result = Guarded({"HarbexSetup", "HarbexSetup: %s", true}, [&] {
        HarbexException::Assert(!gHarbexInstance, HarbexErrorCode_multipleSetupCallsNotAllowed, "%s",
                                kMsgSetupCalledAgain);
        ShutDownAtExitOfThisThread();
        gHarbexInstance = IHarbex::Create(hostData, skinInfo, isApplicationOffline == 1);
        return HarbexErrorCode_success;
    });
    if (result != HarbexErrorCode_success) {
        Quietly(ShutDown);
        LeaveIfNoLongerSetUp();
    } else
        SayIfTheExitHelperIsMissing();
    return result;
}

HarbexErrorCode HarbexTerminate()
{
    LogQuietly(kInfo, "HarbexTerminate called");
    const HarbexErrorCode result = RunExport({"HarbexTerminate", "HarbexTerminate : %s", true}, {}, [](IHarbex&) {
        ShutDown();
        return HarbexErrorCode_success;
    });
    LeaveIfNoLongerSetUp();
    return LogResult(kInfo, "Return value for HarbexTerminate: %s", result);
}

void HarbexGetVersion(unsigned long* major, unsigned long* minor, unsigned long* micro)
{
    HarbexGetVersions(major, minor, micro);
}

HarbexErrorCode HarbexLoadExtension(const char* extensionId)
{
    LogQuietly(kInfo, "HarbexLoadExtension called for extension : %s", extensionId);
    const HarbexErrorCode result = RunExport({"HarbexLoadExtension", "HarbexLoadExtension: %s"}, {extensionId},
                                             [&](IHarbex& harbex) { return harbex.LoadExtension(extensionId); });
    return LogResult(kInfo, "Return value of HarbexLoadExtension call : %s", result);
}

HarbexErrorCode HarbexUnloadExtension(const char* extensionId)
{
    LogQuietly(kInfo, "HarbexUnloadExtension called for extension : %s", extensionId);
    const HarbexErrorCode result = RunExport({"HarbexUnloadExtension", "HarbexUnloadExtension: %s"}, {extensionId},
                                             [&](IHarbex& harbex) { return harbex.UnloadExtension(extensionId); });
    return LogResult(kInfo, "Return value of HarbexUnloadExtension call : %s", result);
}

HarbexErrorCode HarbexExtensionCall(const char* extensionId, const char* inXMLCallString, const char** outResult)
{
    LogQuietly(kDebug, "HarbexExtensionCall called Extension : %s, inXMLCallString : %s", extensionId, inXMLCallString);
    const char* answer = nullptr;
    const HarbexErrorCode result =
        RunExport({"HarbexExtensionCall", "HarbexExtensionCall: %s"}, {extensionId, inXMLCallString, outResult},
                  [&](IHarbex& harbex) { return harbex.ExtensionCall(extensionId, inXMLCallString, &answer); });
    if (answer)
        *outResult = answer;
    LogQuietly(kDebug, "OutResult value for HarbexExtensionCall: %s", answer);
    return LogResult(kDebug, "Return value for HarbexExtensionCall: %s", result);
}

HarbexErrorCode HarbexMenuCall(const char* extensionId, const char* inMenuID)
{
    LogQuietly(kInfo, "HarbexMenuCall called for Extension : %s, inMenuID : %s", extensionId, inMenuID);
    const HarbexErrorCode result =
        RunExport({"HarbexMenuCall", "HarbexMenuCall : %s"}, {extensionId, inMenuID},
                  [&](IHarbex& harbex) { return NotifyMenuClick(harbex.GetServiceContext(), extensionId, inMenuID); });
    return LogResult(kInfo, "Return value for HarbexMenuCall : %s", result);
}

HarbexErrorCode HarbexNotifyStateChange(const char* extensionId, const HarbexStateChangeData* inEvent)
{
    Quietly([&] {
        LogDebug("HarbexNotifyStateChange called for extension : %s,  inEvent->event : %s", extensionId,
                 inEvent ? GetPanelStateStr(inEvent->event) : "NULL");
    });
    const HarbexErrorCode result =
        RunExport({"HarbexNotifyStateChange", "HarbexNotifyStateChange : %s"}, {inEvent}, [&](IHarbex& harbex) {
            return NotifyStateChange(harbex.GetServiceContext(), extensionId, *inEvent);
        });
    return LogResult(kDebug, "Return value for HarbexNotifyStateChange : %s", result);
}

int HarbexAddEventListener(const char* eventType, HarbexEventListenerFn listener, void* context)
{
    return RunEventExport("HarbexAddEventListener", "HarbexAddEventListener: Unexpected exception.", [&](auto& events) {
        events.AddEventListener(eventType, listener, context, event::ListenerOwner::Host);
    });
}

int HarbexRemoveEventListener(const char* eventType, HarbexEventListenerFn listener, void* context)
{
    return RunEventExport("HarbexRemoveEventListener", "HarbexRemoveEventListener: Unexpected exception.",
                          [&](auto& events) { events.RemoveEventListener(eventType, listener, context); });
}

int HarbexDispatchEvent(const HarbexEvent* event)
{
    return RunEventExport("HarbexDispatchEvent", "HarbexDispatchEvent: Unexpected exception.",
                          [&](auto& events) { events.DispatchEvent(event); });
}

HarbexErrorCode HarbexGetJobs(HarbexJob*** outJobs)
{
    return RunExport({"HarbexGetJobs", "GetJobs: Unexpected exception."}, {outJobs}, [&](IHarbex& harbex) {
        try {
            harbex.GetJobs(outJobs);
        } catch (...) {
            *outJobs = new HarbexJob*[1]();
            throw;
        }
        return HarbexErrorCode_success;
    });
}

HarbexErrorCode HarbexPurgeJobs(HarbexJob** jobs)
{
    return RunExport({"HarbexPurgeJobs", "PurgeJobs: Unexpected exception."}, {}, [&](IHarbex& harbex) {
        harbex.PurgeJobs(jobs);
        return HarbexErrorCode_success;
    });
}

HarbexErrorCode HarbexSetHtmlPanelList(const char* inMenuPosition, const HtmlPanelItem* list)
{
    return RunExport({"HarbexSetHtmlPanelList", "HarbexSetHtmlPanelList: %s"}, {list},
                     [&](IHarbex& harbex) { return SetHtmlPanelList(harbex, inMenuPosition, list); });
}

HarbexErrorCode HarbexSetShimrPanelList(const char* inMenuPosition, const ShimrPanelItem* list)
{
    return RunExport({"HarbexSetShimrPanelList", "HarbexSetShimrPanelList: %s"}, {list},
                     [&](IHarbex& harbex) { return SetShimrPanelList(harbex, inMenuPosition, list); });
}

int HarbexRequestUrl(const char* url, void* streamRef)
{
    if (!url || !streamRef) {
        LogQuietly(IKZLog::kWarn, "%s", kErrInvalidInputParams);
        return HarbexUrl_Failed;
    }
    AutoReleasePoolScope pool;
    try {
        return RequestUrl(gHarbexInstance, url, streamRef);
    } catch (...) {
        LogQuietly(IKZLog::kError, "Exception executing HarbexRequestUrl(). Denying access.");
        return HarbexUrl_NotHandled;
    }
}

HarbexErrorCode HarbexDumpInstallationInfo(char buffer[HARBEX_DUMP_PATH_SIZE])
{
    return RunExport({nullptr, "Failed to dump installation information: %s"}, {buffer},
                     [&](IHarbex& harbex) { return harbex.DumpInstallationInfo(buffer); });
}

void HarbexDYIAsyncCallback(const char* extensionId, const char* token, const char* data)
{
    RunExport({"HarbexDYIAsyncCallback", "HarbexDYIAsyncCallback : %s", true}, {extensionId, token},
              [&](IHarbex& harbex) { harbex.DYIAsyncCallback(extensionId, token, data); });
}

void DeleteDYIInstance()
{
    if (gHarbexInstance)
        Quietly([] { gHarbexInstance->GetAppServices()->DeleteDYIInstance(); });
}

int HarbexYDMConnect(const char* inCallerID, const char** outHarbexYDMRef)
{
    return RunSignInExport("HarbexYDMConnect", "HarbexYDMConnect: %s", &IYDMService::Connect, inCallerID,
                           outHarbexYDMRef);
}

int HarbexYDMDisconnect(const char* inCallerID, const char* inHarbexYDMRef)
{
    return RunSignInExport("HarbexYDMDisconnect", "HarbexYDMDisconnect: %s", &IYDMService::Disconnect, inCallerID,
                           inHarbexYDMRef);
}

int HarbexYDMFetchAccounts(const char* inCallerID, const char* inHarbexYDMRef, const char* inClientID,
                           const char** outAccounts)
{
    return RunSignInExport("HarbexYDMFetchAccounts", "HarbexYDMFetchAccounts: %s", &IYDMService::FetchAccounts,
                           inCallerID, inHarbexYDMRef, inClientID, outAccounts);
}

int HarbexYDMFetchAccessToken(const char* inCallerID, const char* inHarbexYDMRef, const char* inClientID,
                              const char* inClientSecret, const char* inUserAccountGUID,
                              HarbexYDMAccessTokenFn inCallback, const char* inServiceAccountGUID, const char* inScope)
{
    return RunSignInExport("HarbexYDMFetchAccessToken", "HarbexYDMFetchAccessToken: %s", &IYDMService::FetchAccessToken,
                           inCallerID, inHarbexYDMRef, inClientID, inClientSecret, inUserAccountGUID, inCallback,
                           inServiceAccountGUID, inScope);
}

int HarbexYDMSetProxyCredentials(const char* inCallerID, const char* inProxyUserName, const char* inProxyPassword)
{
    return RunSignInExport("HarbexYDMSetProxyCredentials", "HarbexYDMSetProxyCredentials: %s",
                           &IYDMService::SetProxyCredentials, inCallerID, inProxyUserName, inProxyPassword);
}

HarbexErrorCode LoadExtension(const char* extensionId)
{
    return HarbexLoadExtension(extensionId);
}

HarbexErrorCode UnloadExtension(const char* extensionId)
{
    return HarbexUnloadExtension(extensionId);
}

int AddEventListener(const char* eventType, HarbexEventListenerFn listener, void* context)
{
    return HarbexAddEventListener(eventType, listener, context);
}

int RemoveEventListener(const char* eventType, HarbexEventListenerFn listener, void* context)
{
    return HarbexRemoveEventListener(eventType, listener, context);
}

int DispatchEvent(const HarbexEvent* event)
{
    return HarbexDispatchEvent(event);
}
