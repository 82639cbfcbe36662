#include "QuibFixture.h"

#include <cstring>
#include <list>
#include <optional>
#include <string>

namespace {

enum class Kind { Palette, TabGroup, TabPane, Dock, Workspace };

// A palette is known by the address of its QWidget, and the others by their own. Each is also its own event target.
struct Widget {
    void* handle;
    Kind kind;
    Widget* parent;
    int32_t mode;
};

struct Handler {
    QUIBHostEventTargetRef target;
    void* userData;
    QUIBHostEventHandler function;
    std::string events;
};

std::list<Widget> s_widgets;
std::list<Handler> s_handlers;

Widget* Add(void* handle, Kind kind, Widget* parent)
{
    Widget& widget = s_widgets.emplace_back(Widget{handle, kind, parent, 0});
    if (!handle)
        widget.handle = &widget;
    return &widget;
}

Widget* Find(const void* handle, std::optional<Kind> kind = std::nullopt)
{
    for (Widget& widget : s_widgets) {
        if (handle && widget.handle == handle)
            return !kind || widget.kind == *kind ? &widget : nullptr;
    }
    return nullptr;
}

Widget& Workspace()
{
    static Widget& s_workspace = *Add(nullptr, Kind::Workspace, nullptr);
    return s_workspace;
}

QUIBHostEventTargetRef TargetOf(Widget& widget)
{
    return reinterpret_cast<QUIBHostEventTargetRef>(&widget);
}

QUIBStatus GetMode(const void* handle, Kind kind, int32_t* mode)
{
    const Widget* widget = Find(handle, kind);
    if (!widget)
        return kQUIBInvalidParameter;
    *mode = widget->mode;
    return kQUIBSuccess;
}

bool Lists(const std::string& events, uint32_t event)
{
    for (size_t at = 0; at + sizeof(event) <= events.size(); at += sizeof(event)) {
        if (std::memcmp(events.data() + at, &event, sizeof(event)) == 0)
            return true;
    }
    return false;
}

} // namespace

namespace test::quib {

void AddPalette(void* widget)
{
    Widget* tabPane = Add(nullptr, Kind::TabPane, Add(nullptr, Kind::Dock, nullptr));
    Add(widget, Kind::Palette, Add(nullptr, Kind::TabGroup, tabPane));
    SetModes(widget, kQUIBTabPaneExpanded, kQUIBDockExpanded);
}

void SetModes(void* palette, int32_t tabPaneMode, int32_t dockMode)
{
    Widget* tabPane = Find(palette, Kind::Palette)->parent->parent;
    tabPane->mode = tabPaneMode;
    tabPane->parent->mode = dockMode;
}

void EndLayout()
{
    // A handler may remove itself.
    for (const Handler& handler : std::list(s_handlers)) {
        if (handler.target == TargetOf(Workspace()) && Lists(handler.events, kQUIBEventLayoutEnded))
            handler.function(kQUIBEventLayoutEnded, nullptr, handler.userData, nullptr);
    }
}

} // namespace test::quib

QUIBStatus QUIBPaletteGetSize(QUIBWidgetRef palette, QUIBSize* size)
{
    if (!Find(palette, Kind::Palette))
        return kQUIBInvalidParameter;
    *size = {200, 100};
    return kQUIBSuccess;
}

QUIBStatus QUIBWidgetGetParent(QUIBWidgetRef widget, QUIBWidgetRef* parent)
{
    const Widget* child = Find(widget);
    if (!child)
        return kQUIBInvalidParameter;
    *parent = static_cast<QUIBWidgetRef>(child->parent ? child->parent->handle : nullptr);
    return kQUIBSuccess;
}

bool QUIBIsDock(QUIBWidgetRef widget)
{
    return Find(widget, Kind::Dock);
}

bool QUIBIsTabPane(QUIBWidgetRef widget)
{
    return Find(widget, Kind::TabPane);
}

QUIBStatus QUIBTabPaneGetMode(QUIBWidgetRef tabPane, int32_t* mode)
{
    return GetMode(tabPane, Kind::TabPane, mode);
}

QUIBStatus QUIBDockGetMode(QUIBWidgetRef dock, int32_t* mode)
{
    return GetMode(dock, Kind::Dock, mode);
}

// Palettes and their docks are open, and out of sight.
QUIBStatus QUIBWidgetGetIsClosed(QUIBWidgetRef widget, bool* isClosed)
{
    *isClosed = false;
    return Find(widget) ? kQUIBSuccess : kQUIBInvalidParameter;
}

QUIBStatus QUIBWidgetGetEffectiveVisibility(QUIBWidgetRef widget, bool* isVisible)
{
    *isVisible = false;
    return Find(widget) ? kQUIBSuccess : kQUIBInvalidParameter;
}

QUIBStatus QUIBGetWorkspaceTarget(QUIBWidgetRef* workspace)
{
    *workspace = static_cast<QUIBWidgetRef>(Workspace().handle);
    return kQUIBSuccess;
}

QUIBStatus QUIBWidgetGetHostEventTarget(QUIBWidgetRef widget, QUIBHostEventTargetRef* target)
{
    Widget* found = Find(widget);
    if (!found)
        return kQUIBInvalidParameter;
    *target = TargetOf(*found);
    return kQUIBSuccess;
}

QUIBStatus QUIBHostEventInstallHandler(QUIBHostEventTargetRef target, void* userData, QUIBHostEventHandler handler,
                                       uint32_t count, const char* events)
{
    s_handlers.push_back({target, userData, handler, std::string(events, count * sizeof(uint32_t))});
    return kQUIBSuccess;
}

QUIBStatus QUIBHostEventRemoveHandler(QUIBHostEventTargetRef target, void* userData, QUIBHostEventHandler handler)
{
    s_handlers.remove_if([&](const Handler& installed) {
        return installed.target == target && installed.userData == userData && installed.function == handler;
    });
    return kQUIBSuccess;
}
