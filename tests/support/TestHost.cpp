/*
 * Plays the application that hosts the library: it fills the host data with callbacks, sets the
 * library up and ends it. Each callback notes its name and arguments in `calls`, then answers with
 * a default, a value from `results` or what a handler returns. The callbacks are plain C functions
 * without captures and find the host through s_host, so only one TestHost can be in use at a time.
 * Log and Errors read the library's log from the point where this host was made.
 */
#include "support/TestHost.h"

#include "ExportFrame.h"
#include "core/EnumNames.h"
#include "core/Preferences.h"
#include "core/ResourceUtility.h"
#include "support/Wait.h"

#include <sstream>

namespace test {

namespace {

using vora::harbex::util::ResourceUtility;

TestHost* s_host = nullptr;

// A process opens its log once, so in a second test it is still the file in the first one's root, which is gone.
std::string ReadOpenLog()
{
    // The link of a deleted file still shows its old path, with a suffix, so the name is searched
    // for anywhere in it. Reading through the descriptor's entry reaches the content all the same.
    for (const auto& descriptor : fs::directory_iterator("/proc/self/fd")) {
        // A descriptor may be closed during the walk; the error then gives an empty path, which
        // does not match.
        std::error_code ignored;
        if (fs::read_symlink(descriptor, ignored).string().find("/Logs/VORA/vora4-") != std::string::npos)
            return ReadFile(descriptor);
    }
    return {};
}

// Builds a format with one "|%d" or "|%s" for each argument, then drops the leading bar.
// UpdateMenuItem with "a", "Open", true and false is noted as "UpdateMenuItem(a|Open|1|0)", and a
// callback without arguments as "EngineDisposed()". A value in `results` under the callback's name
// replaces `success`.
template <class... Args>
int Note(const char* callback, int success, const Args&... args)
{
    std::string format;
    ((format += std::is_integral_v<Args> || std::is_enum_v<Args> ? "|%d" : "|%s"), ...);
    const std::string arguments = ToUTF8(vora::IKZString::FormatRef(format.c_str(), args...));
    // The comparison gives 1 to skip the bar, or 0 when there is no text to skip.
    s_host->calls.push_back(callback + ("(" + arguments.substr(!arguments.empty())) + ")");
    const auto result = s_host->results.find(callback);
    return result == s_host->results.end() ? success : result->second;
}

template <class... Args>
HarbexErrorCode Called(const char* callback, const Args&... args)
{
    return static_cast<HarbexErrorCode>(Note(callback, HarbexErrorCode_success, args...));
}

// A handler that is set decides the answer, even over a value in `results`. The call is noted
// either way, and before the handler runs, because callers pass Called(...) as the first argument.
template <class Handler, class... Args>
HarbexErrorCode Unless(HarbexErrorCode result, const Handler& handler, Args... args)
{
    return handler ? handler(args...) : result;
}

} // namespace

// The log may already hold lines of earlier tests in this process, so its present length is kept
// for Log() to skip.
TestHost::TestHost()
    : data{.version = HARBEX_HOST_DATA_VERSION,
           .appName = "TestHost",
           .appVersion = "12.3.4",
           .locale = "en_US",
           .userInterfaceLocale = "en_US",
           .supportedTypes = HarbexWindowType_Panel | HarbexWindowType_ModalDialog | HarbexWindowType_Modeless |
                             HarbexWindowType_Tooltip | HarbexWindowType_Custom,
           .unloadPolicy = HarbexExtensionUnloadPolicy_OnClose},
      color{.type = HarbexColorType_RGB, .antialiasLevel = HarbexAntialiasLevel_High, .rgbColor = {10, 20, 30, 255}},
      skin{12, "Sans", &color, &color},
      m_logStart(ReadOpenLog().size())
{
    s_host = this;
    SetCallbacks();
}

TestHost::~TestHost()
{
    // The library must end while s_host is still set, since its callbacks use that pointer.
    if (IsSetUp())
        Terminate();
    RunPending();
    s_host = nullptr;
}

bool TestHost::IsSetUp() const
{
    return vora::internal::gHarbexInstance;
}

void TestHost::SetCallbacks()
{
    data.RegisterExtension = [](const char* id, const char* type, HarbexExtensionData* extension) {
        return Unless(Called("RegisterExtension", id), s_host->onRegisterExtension, id, type, extension);
    };
    data.UnregisterExtension = [](const char* id) { return Called("UnregisterExtension", id); };
    data.SetMenu = [](const char* id, const char* position, HarbexMenuItem* menu) {
        // The record gets the menu as text, while the handler gets the structure itself.
        return Unless(Called("SetMenu", id, position, vora::GetMenuStr(menu)), s_host->onSetMenu, id, position, menu);
    };
    data.UpdateMenuItem = [](const char* id, const char* label, bool enabled, bool checked) {
        return Called("UpdateMenuItem", id, label, enabled, checked);
    };
    // This answers another type than the other callbacks, so it uses Note directly, and a value in
    // `results` is taken as a HarbexRequestResult.
    data.RequestStateChange = [](const char* id, HarbexStateChangeData change) {
        return static_cast<HarbexRequestResult>(
            Note("RequestStateChange", HarbexRequestComplete, id, vora::GetPanelStateStr(change.event)));
    };
    data.GetHostCapabilities = [](HarbexHostCapabilities* out) {
        *out = s_host->capabilities;
        return Called("GetHostCapabilities");
    };
    data.GetPanel = [](const char* id, void** view, HarbexHtmlViewCallbacks* callbacks) {
        return Unless(Called("GetPanel", id), s_host->onGetPanel, id, view, callbacks);
    };

    data.AllocateEvalScriptEngine = [](const char* engine) { return Called("AllocateEvalScriptEngine", engine); };
    data.AllocateEvalScriptEngineType = [](const char* engine, HarbexExtensionPlayerType type) {
        return Called("AllocateEvalScriptEngineType", engine, type);
    };
    data.DisposeEvalScriptEngine = [](const char* engine) { return Called("DisposeEvalScriptEngine", engine); };
    data.AddScriptEngineIncludeSearchPath = [](const char* engine, const char* path) {
        return Called("AddScriptEngineIncludeSearchPath", engine, path);
    };
    data.RemoveScriptEngineIncludeSearchPath = [](const char* engine, const char* path) {
        return Called("RemoveScriptEngineIncludeSearchPath", engine, path);
    };
    data.EvalScript = [](const char* engine, const char* script, const char** outResult) {
        const HarbexErrorCode result = Called("EvalScript", engine, script);
        // The text is kept in the host, so the pointer handed out stays valid until the next
        // script is evaluated. The handler supplies only the text; the error code comes from
        // `results`.
        s_host->m_scriptResult = s_host->onEvalScript ? s_host->onEvalScript(engine, script) : "";
        // A host should not hold on to a large result once a small one has replaced it.
        s_host->m_scriptResult.shrink_to_fit();
        *outResult = s_host->m_scriptResult.c_str();
        return result;
    };

    // Only the count is noted. The handler gets the bytes as a view with a length, so they may
    // include zeros.
    data.StreamWrite = [](void* stream, const void* bytes, unsigned long count) {
        return Unless(Called("StreamWrite", count), s_host->onStreamWrite, stream,
                      std::string_view(static_cast<const char*>(bytes), count));
    };
    data.CloseStream = [](void*, unsigned long success) { return Called("CloseStream", success); };
    data.AllocatePlayer = [](Opaque_YOLEPlayer** player, PlayerOptions options) {
        *player = nullptr;
        // The player is null unless a handler sets one, so the library does not read an unset
        // pointer.
        return Unless(Called("AllocatePlayer", options), s_host->onAllocatePlayer, player, options);
    };
    data.DisposePlayer = [](Opaque_YOLEPlayer* player) {
        return Unless(Called("DisposePlayer"), s_host->onDisposePlayer, player);
    };
    data.EngineAllocated = [](void*) { return Called("EngineAllocated"); };
    data.EngineDisposed = [](void*) { return Called("EngineDisposed"); };
}

HarbexErrorCode TestHost::SetUp(bool offline)
{
    // A ScriptedLauncher made earlier has already created this folder, and it is then left alone.
    // One made after this call would come too late for the set-up below.
    if (!fs::exists(root.SystemServiceFolder() / "lib"))
        root.Install("lib");
    // The level is stored before the set-up, so it is in place when the library starts.
    if (logLevel)
        vora::SetHarbexPreference(vora::HarbexPreference::UserLogLevel, std::to_string(*logLevel));
    return HarbexSetup(&data, &skin, offline);
}

HarbexErrorCode TestHost::Terminate()
{
    return HarbexTerminate();
}

vora::Service* TestHost::Record(const std::string& id) const
{
    return Get<vora::IAppServices>()->GetServiceWithID(id.c_str());
}

// Adds a panel's record directly to the running library, without registering an extension, so
// SetUp must have succeeded. The id also serves as the name, and each C string gets a copy of its
// own. The reference is to what AddService answers, because `record` is empty after the move.
vora::Service& TestHost::AddRecord(const std::string& id, HarbexExtensionPlayerType type)
{
    auto record = std::make_unique<vora::Service>();
    record->id = record->name = id;
    record->windowTypeName = HarbexWindowTypeStrPanel;
    record->extensionData.inPlayerType = type;
    record->extensionData.windowType = HarbexWindowType_Panel;
    record->extensionData.mainUTF8Path = ResourceUtility::GetUTF8StringCopy("");
    record->extensionData.extensionId = ResourceUtility::GetUTF8StringCopy(id);
    record->extensionData.extensionName = ResourceUtility::GetUTF8StringCopy(id);
    return *Get<vora::IAppServices>()->AddService(std::move(record));
}

std::string TestHost::Log() const
{
    // If no log was open when the host was made, m_logStart is 0 and the whole log is returned.
    return ReadOpenLog().erase(0, m_logStart);
}

TestHost::Texts TestHost::Errors() const
{
    // Only what follows the marker is kept, so a line ending in " : ERROR No panel" gives "No
    // panel", without the changing text in front.
    constexpr std::string_view marker = " : ERROR ";
    Texts errors;
    std::istringstream log(Log());
    for (std::string line; std::getline(log, line);)
        if (const size_t found = line.find(marker); found != line.npos)
            errors.push_back(line.substr(found + marker.size()));
    return errors;
}

TestHost::Texts TestHost::Calls(const std::string& callback) const
{
    Texts arguments;
    // The parenthesis in the prefix keeps "AllocateEvalScriptEngine" from also matching
    // "AllocateEvalScriptEngineType". For "SetMenu(a|b)", 12 characters long, the part taken
    // starts at 8 and has 12 - 7 - 2 = 3 characters: "a|b".
    for (const std::string& call : calls)
        if (call.starts_with(callback + "("))
            arguments.push_back(call.substr(callback.size() + 1, call.size() - callback.size() - 2));
    return arguments;
}

void TestHost::Listen(const std::string& type)
{
    // The listener takes no context, as it reaches the host through s_host. All types share one
    // list, so `events` shows the order of arrival across them.
    const auto listener = [](const HarbexEvent* event, void*) {
        s_host->events.push_back({event->type, event->scope, event->appId, event->extensionId, event->data});
    };
    HarbexAddEventListener(type.c_str(), listener, nullptr);
}

} // namespace test
