/*
 * Connects the application to Harbex through a table of C callbacks, a menu and two events. During
 * HarbexSetup and later the library can call back with extensions and menu items, which are kept
 * in static variables because the callbacks take no context. OpenExtensions and the menu actions
 * both load by id through Open. Canvas changes go out as events, and title events come in.
 * StartExtensions must come before the other functions, and StopExtensions ends the session.
 */
#include "Extensions.h"

#include "Canvas.h"
#include "Palettes.h"
#include "ScriptEngines.h"
#include "Skin.h"

#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>
#include <map>
#include <string>

namespace sketch {
namespace {

constexpr const char* kAppName = "Sketch";
constexpr const char* kCanvasChangedEvent = "com.example.sketch.CanvasChanged";
constexpr const char* kSetTitleEvent = "com.example.sketch.SetTitle";

// The callbacks are plain C functions, so what they need is kept here.
QMainWindow* s_window;
QMenu* s_menu;
// The window type of each registered extension, by id. Registering an id again replaces its type.
std::map<std::string, HarbexWindowType> s_extensions;

void Open(const std::string& extensionId)
{
    if (const int error = HarbexLoadExtension(extensionId.c_str()))
        s_window->statusBar()->showMessage(QString("%1 did not open: error %2").arg(extensionId.c_str()).arg(error));
}

HarbexErrorCode RegisterExtension(const char* extensionId, const char* /*type*/, HarbexExtensionData* data)
{
    s_extensions[extensionId] = data->windowType;
    return HarbexErrorCode_success;
}

HarbexErrorCode UnregisterExtension(const char* extensionId)
{
    s_extensions.erase(extensionId);
    return HarbexErrorCode_success;
}

// Only the main menu comes here, because the flyout menus are left to the library.
HarbexErrorCode SetMenu(const char* /*extensionId*/, const char* /*position*/, HarbexMenuItem* menu)
{
    // The items form a linked list that ends in null. Each action keeps its own copy of the id,
    // since it may be triggered long after this call has returned.
    for (const HarbexMenuItem* item = menu; item; item = item->next)
        s_menu->addAction(item->nameUtf8, [id = std::string(item->extensionId)] { Open(id); });
    return HarbexErrorCode_success;
}

HarbexErrorCode GetHostCapabilities(HarbexHostCapabilities* capabilities)
{
    capabilities->EXTENDED_PANEL_MENU = true;
    capabilities->DELEGATE_YOLE_ENGINE = true;
    capabilities->SUPPORT_HTML_EXTENSIONS = true;
    return HarbexErrorCode_success;
}

// It has static storage, so the pointer given to HarbexSetup stays valid until the program ends.
constexpr HarbexHostData kHostData{
    .version = HARBEX_HOST_DATA_VERSION,
    .appName = kAppName,
    .appVersion = "1.0",
    .locale = "en_US",
    .userInterfaceLocale = "en_US",
    .supportedTypes = HarbexWindowType_Panel | HarbexWindowType_ModalDialog | HarbexWindowType_Modeless,
    .RegisterExtension = RegisterExtension,
    .SetMenu = SetMenu,
    .AllocateEvalScriptEngine = AllocateScriptEngine,
    .DisposeEvalScriptEngine = DisposeScriptEngine,
    .EvalScript = EvalScript,
    .UnregisterExtension = UnregisterExtension,
    .GetHostCapabilities = GetHostCapabilities,
    .GetPanel = GetPanel,
    .EngineAllocated = [](void*) { return HarbexErrorCode_success; },
    .EngineDisposed = [](void*) { return HarbexErrorCode_success; },
    .unloadPolicy = HarbexExtensionUnloadPolicy_OnClose,
    .AllocateEvalScriptEngineType = [](const char* id, HarbexExtensionPlayerType) { return AllocateScriptEngine(id); },
};

void ExchangeEvents(Canvas& canvas)
{
    QObject::connect(&canvas, &Canvas::changed, [](const QString& change) {
        // The event only points at this text, so the bytes need a name that lives until the
        // dispatch has returned.
        const QByteArray data = change.toUtf8();
        const HarbexEvent event{kCanvasChangedEvent, HarbexEventScope_Application, kAppName, nullptr, data.constData()};
        HarbexDispatchEvent(&event);
    });

    // A lambda without captures converts to a plain function pointer, so the canvas has to travel
    // as the context. The new title makes the canvas emit changed, so a SetTitle event is answered
    // by a CanvasChanged event.
    const auto setTitle = [](const HarbexEvent* event, void* context) {
        static_cast<Canvas*>(context)->setTitle(event->data);
    };
    HarbexAddEventListener(kSetTitleEvent, setTitle, &canvas);
}

} // namespace

HarbexErrorCode StartExtensions(QMainWindow& window, QMenu& menu, Canvas& canvas, const Skin& skin)
{
    // The window and menu are stored before the setup, because SetMenu and GetPanel use them
    // without a check for null.
    s_window = &window;
    s_menu = &menu;
    DockPalettesIn(window);
    GiveScripts(canvas);

    // The temporary SkinInfo lives until the end of this full expression, so its pointers hold
    // during the call but not after it.
    const HarbexErrorCode result = HarbexSetup(&kHostData, SkinInfo(skin).Get(), false);
    if (result == HarbexErrorCode_success)
        ExchangeEvents(canvas);
    return result;
}

void StopExtensions()
{
    // The library stops first, while the script engines that its callbacks look up still exist.
    HarbexTerminate();
    DisposeScriptEngines();
}

int OpenExtensions(unsigned windowTypes)
{
    int count = 0;
    for (const auto& [id, type] : s_extensions) {
        // The types are bits: a mask of Panel and Modeless passes over a modal dialog, and ~0u
        // takes every type with a bit set.
        if (type & windowTypes) {
            Open(id);
            // An extension that fails to open is counted too, as Open reports the error only in
            // the status bar.
            ++count;
        }
    }
    return count;
}

void ReportSkin(const Skin& skin)
{
    const SkinInfo info(skin);
    const HarbexStateChangeData change{.event = HarbexReskin, .skinInfo = info.Get()};
    HarbexNotifyStateChange(nullptr, &change);
}

} // namespace sketch
