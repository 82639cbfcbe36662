#pragma once

#include "Harbex.h"
#include "core/IHarbex.h"
#include "host/IAppServices.h"
#include "support/TestRoot.h"

#include <functional>
#include <map>
#include <vector>

// Link the target test_host, which brings the library's code and the launcher with it.
namespace test {

// A host application in a root of its own. Change the public fields, call SetUp, and use the exported functions.
// It keeps an autorelease pool open, and terminates the library when it goes. One at a time.
class TestHost {
public:
    using Texts = std::vector<std::string>;

    struct Event {
        std::string type;
        HarbexEventScope scope;
        std::string appId;
        std::string extensionId;
        std::string data;
    };

    TestHost();
    ~TestHost();
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    // Links the real launcher into the root, unless a launcher is there already.
    [[nodiscard]] HarbexErrorCode SetUp(bool offline = false);
    HarbexErrorCode Terminate();
    bool IsSetUp() const;

    vora::IServiceContext* Context() const { return vora::internal::IHarbex::GetInstance()->GetServiceContext(); }
    template <class T>
    T* Get() const
    {
        return Context()->GetService<T>();
    }
    // Null when there is none.
    vora::Service* Record(const std::string& id) const;
    // A panel that has nothing behind it and that the host has not been told of.
    vora::Service& AddRecord(const std::string& id,
                             HarbexExtensionPlayerType type = HarbexExtensionPlayerType_UlvoPlay);

    // What was logged since this host was made, and only the ERROR lines of it.
    std::string Log() const;
    Texts Errors() const;

    // The arguments of each call of a callback so far, joined by "|". A null text reads "(null)", a menu as GetMenuStr
    // prints it, and of RegisterExtension there is only the id. Pointers to anything else are left out.
    Texts Calls(const std::string& callback) const;

    // Makes events of that type arrive in `events`, until the library is terminated.
    void Listen(const std::string& type);

    TestRoot root;
    // "TestHost" 12.3.4 in en_US, of the newest version, with every window type and callback but no player runtime.
    HarbexHostData data;
    HarbexUIColor color;
    // Both its device colours are `color`.
    HarbexSkinInfo skin;
    HarbexHostCapabilities capabilities{.SUPPORT_HTML_EXTENSIONS = true};
    // SetUp stores it as the user's preference.
    std::optional<vora::IKZLog::Level> logLevel = vora::IKZLog::kDebug;

    // What a callback answers, by its name. Without an entry here or a function below, it succeeds.
    std::map<std::string, int> results;
    std::function<HarbexErrorCode(const char* id, const char* type, HarbexExtensionData*)> onRegisterExtension;
    std::function<HarbexErrorCode(const char* id, const char* position, HarbexMenuItem*)> onSetMenu;
    // Answers the script's result, which is empty by default.
    std::function<std::string(const std::string& engineId, const std::string& script)> onEvalScript;
    std::function<HarbexErrorCode(void* stream, std::string_view bytes)> onStreamWrite;
    std::function<HarbexErrorCode(Opaque_YOLEPlayer**, PlayerOptions)> onAllocatePlayer;
    std::function<HarbexErrorCode(Opaque_YOLEPlayer*)> onDisposePlayer;
    std::function<HarbexErrorCode(const char* id, void** panelView, HarbexHtmlViewCallbacks*)> onGetPanel;

    // Every callback that was called, in order, as "Name(arguments)".
    Texts calls;
    std::vector<Event> events;

private:
    void SetCallbacks();

    vora::AutoReleasePoolScope m_pool;
    size_t m_logStart;
    std::string m_scriptResult;
};

} // namespace test
