/*
 * Turns the C calls into calls on Dock, its title bar and its event target. A widget reference is
 * the widget's own address, which is looked up among the living docks before anything follows it.
 * Work on a dock then runs through Change, or through Get where there is a value to hand back, and
 * both take a null dock to mean a bad argument. The workspace stands apart: it has no widget, only
 * handlers and a count of open layouts.
 */
#include "panels/Quib.h"

#include "Dock.h"
#include "platform/Application.h"

#include <cstring>

using namespace panels;
using platform::ToPixels;

namespace {

struct Workspace {
    EventTarget events;
    // Layouts nest, so this counts the beginnings that still lack their end.
    int layoutDepth = 0;
};

// Never destroyed, because a host may terminate the library while the process exits.
Workspace& TheWorkspace()
{
    static Workspace& s_workspace = *new Workspace;
    return s_workspace;
}

// Takes a QWidget so that a Dock is converted to that base first: the registry's keys are QWidget
// addresses too. Null stays null.
QUIBWidgetRef ToRef(QWidget* widget)
{
    return reinterpret_cast<QUIBWidgetRef>(widget);
}

// The registry knows a dock by four widgets, and this accepts just the innermost. A dock or tab
// pane yields null here.
Dock* FindPalette(const void* widget)
{
    Dock* dock = Dock::Find(widget);
    return dock && dock->Palette() == widget ? dock : nullptr;
}

Dock* FindDock(QUIBWidgetRef widget)
{
    return QUIBIsDock(widget) ? Dock::Find(widget) : nullptr;
}

// The reference to a target is that to its widget.
EventTarget* FindTarget(const void* widget)
{
    // The workspace is not in the registry, so its reference works as an event target but is
    // refused wherever a dock is looked up.
    if (widget == &TheWorkspace())
        return &TheWorkspace().events;
    Dock* dock = FindPalette(widget);
    return dock ? &dock->Events() : nullptr;
}

// Callers fold their own argument checks into a null dock. The guard spans the change because that
// may send events, and a handler may dispose of the very dock being changed.
template <class Function>
QUIBStatus Change(Dock* dock, Function change)
{
    if (!dock)
        return kQUIBInvalidParameter;
    const platform::DisposalGuard guard;
    change(*dock);
    return kQUIBSuccess;
}

// A null `value` becomes a null dock, so `get` runs only when its result has somewhere to go. On
// failure `value` is left untouched.
template <class Value, class Function>
QUIBStatus Get(Dock* dock, Value* value, Function get)
{
    return Change(value ? dock : nullptr, [&](Dock& found) { *value = std::invoke(get, found); });
}

// Negative pixels become 0, so that -5 by 30 ends as 0 by 30.
QSize ToQt(QUIBSize size)
{
    return QSize(ToPixels(size.width), ToPixels(size.height)).expandedTo({0, 0});
}

QUIBStatus GetSize(QUIBWidgetRef palette, QUIBSize* size, QSize (QWidget::*get)() const)
{
    return Get(FindPalette(palette), size, [&](const Dock& dock) {
        const QSize value = (dock.Palette()->*get)();
        return QUIBSize{static_cast<float>(value.width()), static_cast<float>(value.height())};
    });
}

} // namespace

// The window is cast straight from void*, so the host must pass the address of the QMainWindow
// itself, not that of another base of the same object.
QUIBStatus QUIBPaletteCreate(void* mainWindow, const char* label, QUIBWidgetRef* palette)
{
    if (!label || !palette)
        return kQUIBInvalidParameter;
    // Qt allows no widget before the application exists, so this has to precede the dock.
    if (!platform::EnsureApplication())
        return kQUIBNoDisplay;
    *palette = ToRef((new Dock(static_cast<QMainWindow*>(mainWindow)))->Palette());
    QUIBPaletteChangeLabel(*palette, 0, label);
    return QUIBPaletteChangeLabel(*palette, 1, label);
}

QUIBStatus QUIBPaletteDispose(QUIBWidgetRef palette)
{
    return Change(FindPalette(palette), [](Dock& dock) { dock.Dispose(); });
}

void QUIBWorkspaceBeginLayout()
{
    ++TheWorkspace().layoutDepth;
}

void QUIBWorkspaceEndLayout()
{
    // An end without a beginning is ignored. With two layouts open, the first end takes the depth
    // from 2 to 1 in silence and the second sends the event, by which time no layout counts as
    // running.
    if (QUIBWorkspaceIsPerformingLayout() && --TheWorkspace().layoutDepth == 0)
        TheWorkspace().events.Send(kQUIBEventLayoutEnded);
}

bool QUIBWorkspaceIsPerformingLayout()
{
    return TheWorkspace().layoutDepth > 0;
}

QUIBStatus QUIBGetWorkspaceTarget(QUIBWidgetRef* workspace)
{
    if (!workspace)
        return kQUIBInvalidParameter;
    *workspace = reinterpret_cast<QUIBWidgetRef>(&TheWorkspace());
    return kQUIBSuccess;
}

QUIBStatus QUIBWidgetGetHostEventTarget(QUIBWidgetRef widget, QUIBHostEventTargetRef* target)
{
    // Only palettes and the workspace have targets; a dock or tab pane is refused.
    if (!target || !FindTarget(widget))
        return kQUIBInvalidParameter;
    *target = reinterpret_cast<QUIBHostEventTargetRef>(widget);
    return kQUIBSuccess;
}

QUIBStatus QUIBHostEventInstallHandler(QUIBHostEventTargetRef target, void* userData, QUIBHostEventHandler handler,
                                       uint32_t count, const char* events)
{
    EventTarget* found = FindTarget(target);
    // Two codes need at least eight characters, as "cbowcvew" has. Characters beyond the count are
    // ignored.
    if (!found || !handler || !events || count == 0 || std::strlen(events) < count * sizeof(uint32_t))
        return kQUIBInvalidParameter;
    std::vector<uint32_t> codes(count);
    // Copying the bytes keeps their memory order, so on a little-endian machine "cbow" becomes
    // 0x776F6263, the value of kQUIBEventBoundsChanged.
    std::memcpy(codes.data(), events, count * sizeof(uint32_t));
    found->Install(userData, handler, std::move(codes));
    return kQUIBSuccess;
}

QUIBStatus QUIBHostEventRemoveHandler(QUIBHostEventTargetRef target, void* userData, QUIBHostEventHandler handler)
{
    EventTarget* found = FindTarget(target);
    return found && found->Remove(userData, handler) ? kQUIBSuccess : kQUIBInvalidParameter;
}

QUIBStatus QUIBDictionaryGetValue(const Opaque_QUIBDictionary* dictionary, uint32_t key, uint32_t type, uint32_t count,
                                  uint32_t* actualCount, void* value)
{
    if (!dictionary || !value || count == 0)
        return kQUIBInvalidParameter;
    // Events other than a change of visibility carry no value, and end here too.
    if (key != kQUIBKeyVisible || type != kQUIBTypeBool || !dictionary->isVisible)
        return kQUIBValueNotFound;
    *static_cast<bool*>(value) = *dictionary->isVisible;
    if (actualCount)
        *actualCount = 1;
    return kQUIBSuccess;
}

QUIBStatus QUIBWidgetGetParent(QUIBWidgetRef widget, QUIBWidgetRef* parent)
{
    // Goes one step outwards, from palette to tab group, tab pane and dock. The dock answers null
    // with success, even when it has a main window.
    return Get(Dock::Find(widget), parent, [&](const Dock&) {
        return QUIBIsDock(widget) ? nullptr : ToRef(reinterpret_cast<QWidget*>(widget)->parentWidget());
    });
}

bool QUIBIsDock(QUIBWidgetRef widget)
{
    // Without the first check NULL would pass for a dock, since an unknown widget is looked up as
    // null as well.
    return widget && ToRef(Dock::Find(widget)) == widget;
}

bool QUIBIsTabPane(QUIBWidgetRef widget)
{
    const Dock* dock = Dock::Find(widget);
    return dock && ToRef(dock->TabPane()) == widget;
}

QUIBStatus QUIBWidgetGetIsClosed(QUIBWidgetRef widget, bool* isClosed)
{
    return Get(Dock::Find(widget), isClosed, &Dock::IsClosed);
}

QUIBStatus QUIBWidgetChangeIsClosed(QUIBWidgetRef widget, bool isClosed)
{
    return Change(Dock::Find(widget), [&](Dock& dock) { dock.SetClosed(isClosed); });
}

QUIBStatus QUIBWidgetGetEffectiveVisibility(QUIBWidgetRef widget, bool* isVisible)
{
    // Each of the four widgets answers for the palette, so a minimised dock is not visible even
    // though its title bar is on the screen.
    return Get(Dock::Find(widget), isVisible, &Dock::IsPaletteVisible);
}

QUIBStatus QUIBTabPaneGetMode(QUIBWidgetRef tabPane, int32_t* mode)
{
    return Get(QUIBIsTabPane(tabPane) ? Dock::Find(tabPane) : nullptr, mode,
               [](const Dock& dock) { return dock.IsMinimized() ? kQUIBTabPaneCollapsed : kQUIBTabPaneExpanded; });
}

QUIBStatus QUIBDockGetMode(QUIBWidgetRef dock, int32_t* mode)
{
    return Get(FindDock(dock), mode,
               [](const Dock& found) { return found.IsMinimized() ? kQUIBDockCollapsed : kQUIBDockExpanded; });
}

QUIBStatus QUIBDockGetPreferredOrigin(QUIBWidgetRef dock, QUIBPoint* origin)
{
    return Get(FindDock(dock), origin, [](const Dock& found) {
        // A docked dock's geometry is relative to its main window, hence the mapping to the
        // screen.
        const QPoint point = found.isWindow() ? found.geometry().topLeft() : found.mapToGlobal(QPoint());
        return QUIBPoint{static_cast<float>(point.x()), static_cast<float>(point.y())};
    });
}

QUIBStatus QUIBDockChangePreferredOrigin(QUIBWidgetRef dock, QUIBPoint origin)
{
    return Change(FindDock(dock), [&](Dock& found) {
        // For a docked dock the call succeeds and moves nothing.
        if (found.isWindow())
            found.setGeometry({{ToPixels(origin.x), ToPixels(origin.y)}, found.size()});
    });
}

QUIBStatus QUIBPaletteGetSize(QUIBWidgetRef palette, QUIBSize* size)
{
    return GetSize(palette, size, &QWidget::size);
}

QUIBStatus QUIBPaletteGetMinimumSize(QUIBWidgetRef palette, QUIBSize* size)
{
    return GetSize(palette, size, &QWidget::minimumSize);
}

QUIBStatus QUIBPaletteGetMaximumSize(QUIBWidgetRef palette, QUIBSize* size)
{
    return GetSize(palette, size, &QWidget::maximumSize);
}

QUIBStatus QUIBPaletteChangePreferredSizes(QUIBWidgetRef palette, QUIBSize size)
{
    return Change(FindPalette(palette), [&](Dock& dock) { dock.SetPreferredSize(ToQt(size)); });
}

QUIBStatus QUIBPaletteChangeSizes(QUIBWidgetRef palette, QUIBSize minimum, QUIBSize size, QUIBSize preferred,
                                  QUIBSize maximum)
{
    return Change(FindPalette(palette), [&](Dock& dock) {
        // The limits go first because the preferred size is clamped to them. When the maximum
        // rises from 200 to 400, a width of 300 is granted in this order, but would be cut to 200
        // in the other.
        dock.SetLimits(ToQt(minimum), ToQt(maximum));
        dock.SetPreferredSize(ToQt(dock.isVisible() ? size : preferred));
    });
}

QUIBStatus QUIBPaletteShow(QUIBWidgetRef palette, bool bringToFront)
{
    return Change(FindPalette(palette), [&](Dock& dock) {
        // This does not undo minimising: a minimised palette comes back as a title bar.
        dock.SetClosed(false);
        if (bringToFront)
            dock.raise();
    });
}

QUIBStatus QUIBPaletteHide(QUIBWidgetRef palette)
{
    return Change(FindPalette(palette), [](Dock& dock) { dock.SetClosed(true); });
}

QUIBStatus QUIBPaletteGetIsMinimized(QUIBWidgetRef palette, bool* isMinimized)
{
    return Get(FindPalette(palette), isMinimized, &Dock::IsMinimized);
}

QUIBStatus QUIBPaletteChangeIsMinimized(QUIBWidgetRef palette, bool isMinimized)
{
    return Change(FindPalette(palette), [&](Dock& dock) { dock.SetMinimized(isMinimized); });
}

QUIBStatus QUIBPaletteChangeLabel(QUIBWidgetRef palette, uint32_t index, const char* label)
{
    // An index above 1 or a null label is refused in the same way as an unknown palette.
    return Change(label && index <= 1 ? FindPalette(palette) : nullptr, [&](Dock& dock) {
        if (index == 0)
            dock.Title().SetLabel(label);
        else
            dock.setWindowTitle(label);
    });
}

QUIBStatus QUIBPaletteCopyLabel(QUIBWidgetRef palette, uint32_t index, char** label)
{
    return Get(index <= 1 ? FindPalette(palette) : nullptr, label, [&](const Dock& dock) {
        // The UTF-8 bytes are a temporary that ends with this statement, so the caller needs a
        // copy of its own.
        return strdup((index == 0 ? dock.Title().Label() : dock.windowTitle()).toUtf8().constData());
    });
}

QUIBStatus QUIBPaletteGetMenu(QUIBWidgetRef palette, void** menu)
{
    return Get(FindPalette(palette), menu, [](const Dock& dock) { return dock.Title().Menu(); });
}

QUIBStatus QUIBPaletteChangeMenu(QUIBWidgetRef palette, void* menu, uint32_t /*options*/)
{
    return Change(FindPalette(palette), [&](Dock& dock) { dock.Title().SetMenu(static_cast<QMenu*>(menu)); });
}
