/*
 * Gives a test host a palette for each extension that asks and lets a test find and click its
 * parts on the screen. Serve installs the callback that answers the host, and Get makes palettes
 * on demand in the map that the other methods share. A panel is unloaded either when it calls its
 * close callback, which also disposes of the palette, or when an event finds the palette closed,
 * which keeps it. The remaining methods read Qt widgets and menus, and Choose turns their
 * positions into mouse clicks.
 */
#include "support/Palettes.h"

#include "platform/Application.h"
#include "support/Wait.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QMenu>

namespace test {

namespace {

using Entry = std::pair<const std::string, QUIBWidgetRef>;

void Require(bool condition, const std::string& what)
{
    if (!condition)
        throw std::runtime_error("There is no " + what);
}

Area OnScreen(const QWidget& widget, QRect rect)
{
    const QPoint origin = widget.mapToGlobal(rect.topLeft());
    return {origin.x(), origin.y(), rect.width(), rect.height()};
}

QMenu* FlyoutOf(QUIBWidgetRef palette)
{
    // Stays null if the call sets no menu; callers check for that.
    void* menu = nullptr;
    QUIBPaletteGetMenu(palette, &menu);
    return static_cast<QMenu*>(menu);
}

QString Describe(const QMenu& menu)
{
    QStringList items;
    for (const QAction* action : menu.actions()) {
        // The marks come in a fixed order: disabled, checked, then the submenu, described by the
        // same function.
        items << (action->isSeparator() ? "---" : action->text()) + (action->isEnabled() ? "" : " (disabled)") +
                     (action->isChecked() ? " (checked)" : "") +
                     (action->menu() ? " [" + Describe(*action->menu()) + "]" : "");
    }
    return items.join(", ");
}

QAction* FindItem(const QMenu& menu, const std::string& label)
{
    for (QAction* action : menu.actions()) {
        // Compares the full text, including any & that marks a shortcut, and takes the first
        // match.
        if (action->text().toStdString() == label)
            return action;
    }
    return nullptr;
}

QUIBStatus UnloadIfClosed(uint32_t, Opaque_QUIBHostEventCallbackContext*, void* entry, Opaque_QUIBDictionary*)
{
    // The pointer leads into the map itself. Entries of a std::map keep their address while others
    // come and go.
    const auto& [extensionId, palette] = *static_cast<Entry*>(entry);
    bool isClosed = false;
    QUIBWidgetGetIsClosed(palette, &isClosed);
    if (isClosed)
        HarbexUnloadExtension(extensionId.c_str());
    return kQUIBSuccess;
}

// The close callback is a plain function pointer and cannot capture, so it finds the palettes
// here. The last object to call Serve is the one it uses.
Palettes* s_serving;

} // namespace

Palettes::Palettes(Place place)
{
    // Qt needs the application before the first widget is made.
    Require(platform::EnsureApplication(), "display");
    if (place == Place::Floating)
        return;
    m_window = std::make_unique<QMainWindow>();
    m_window->setWindowTitle("Host");
    m_window->setCentralWidget(new QWidget);
    m_window->setGeometry(20, 40, 900, 600);
    m_window->show();
    Require(WaitUntil([&] { return m_window->isActiveWindow(); }), "main window");
}

Palettes::~Palettes()
{
    // Runs before the members are destroyed, so the palettes go while the main window they were
    // made with still exists.
    for (const auto& [extensionId, palette] : m_palettes)
        QUIBPaletteDispose(palette);
}

void Palettes::Serve(TestHost& host)
{
    s_serving = this;
    host.onGetPanel = [this](const char* extensionId, void** panelView, HarbexHtmlViewCallbacks* callbacks) {
        *panelView = Get(extensionId);
        if (!callbacks)
            return HarbexErrorCode_success;

        callbacks->close = [](const char* id) {
            // The entry leaves the map before the palette is disposed of, so the destructor does
            // not dispose of it again and a later Get makes a new one.
            QUIBPaletteDispose(s_serving->m_palettes.extract(id).mapped());
            HarbexUnloadExtension(id);
        };
        Entry& entry = *m_palettes.find(extensionId);
        QUIBHostEventTargetRef target = nullptr;
        QUIBWidgetGetHostEventTarget(entry.second, &target);
        // A panel may be asked for repeatedly; removing the handler first keeps it from being
        // installed twice for one entry.
        QUIBHostEventRemoveHandler(target, &entry, UnloadIfClosed);
        QUIBHostEventInstallHandler(target, &entry, UnloadIfClosed, 1, "cvew");
        return HarbexErrorCode_success;
    };
}

QUIBWidgetRef Palettes::Get(const std::string& extensionId)
{
    // A new id starts with a null entry, which the creation fills through this reference.
    QUIBWidgetRef& palette = m_palettes[extensionId];
    if (!palette)
        QUIBPaletteCreate(m_window.get(), extensionId.c_str(), &palette);
    return palette;
}

Area Palettes::AreaOf(const std::string& extensionId)
{
    const auto* palette = reinterpret_cast<QWidget*>(Get(extensionId));
    return OnScreen(*palette, palette->rect());
}

Spot Palettes::ButtonOf(const std::string& extensionId, const std::string& name)
{
    auto* dock = reinterpret_cast<QWidget*>(Get(extensionId));
    // The buttons are looked up in the dock around the palette, so a QDockWidget must be among its
    // ancestors.
    while (!qobject_cast<QDockWidget*>(dock))
        dock = dock->parentWidget();
    const auto* button = dock->findChild<QWidget*>(name.c_str());
    Require(button && WaitUntil([&] { return button->isVisible(); }), "button " + name);
    RunPending();
    return OnScreen(*button, button->rect()).Center();
}

std::string Palettes::MenuOf(const std::string& extensionId)
{
    const QMenu* menu = FlyoutOf(Get(extensionId));
    return menu ? Describe(*menu).toStdString() : "";
}

void Palettes::Choose(const Display& display, const std::string& extensionId, const std::vector<std::string>& path)
{
    display.Click(ButtonOf(extensionId, "Menu"));
    QMenu* menu = FlyoutOf(Get(extensionId));
    for (const std::string& label : path) {
        // Each click has to open the next menu before its items can be located. A label that
        // follows an item without a submenu ends here with an exception.
        Require(menu && WaitUntil([&] { return menu->isVisible(); }), "menu with " + label);
        QAction* item = FindItem(*menu, label);
        Require(item, "item " + label);
        // Position and submenu are read before the click, because handling it may change or delete
        // the menu.
        const Spot spot = OnScreen(*menu, menu->actionGeometry(item)).Center();
        menu = item->menu();
        display.Click(spot);
    }
}

} // namespace test
