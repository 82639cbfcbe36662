#include "ui/window/Palette.h"

#include "platform/Bundle.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

// A host with palettes has loaded the framework itself, and a host without them need not have it at all. So its
// functions are looked up by name, and answer a failure where they are missing.
#define LOOK_UP(function) FrameworkFunction<decltype(function)>(#function)

namespace vora::services::ui::window {
namespace {

using platform::Size;

const std::optional<platform::Bundle>& Framework()
{
    // Never unloaded, because a host may terminate the library while the process exits.
    static auto& s_framework = *new std::optional<platform::Bundle>;
    if (!s_framework)
        s_framework = platform::Bundle::OpenLibrary(QUIB_LIBRARY_NAME);
    return s_framework;
}

template <class Function>
struct FrameworkFunction;

template <class Result, class... Parameters>
struct FrameworkFunction<Result(Parameters...)> {
    explicit FrameworkFunction(const char* functionName) : name(functionName) {}

    Result operator()(Parameters... arguments) const
    {
        const std::optional<platform::Bundle>& framework = Framework();
        if (auto* function = framework ? framework->Find<Result(Parameters...)>(name) : nullptr)
            return function(arguments...);
        return std::is_same_v<Result, bool> ? Result() : Result(kQUIBInvalidParameter);
    }

    const char* name;
};

template <class Value>
Value Get(FrameworkFunction<QUIBStatus(QUIBWidgetRef, Value*)> get, QUIBWidgetRef widget)
{
    Value value{};
    return get(widget, &value) == kQUIBSuccess ? value : Value{};
}

QUIBHostEventTargetRef TargetOf(QUIBWidgetRef widget)
{
    return Get(LOOK_UP(QUIBWidgetGetHostEventTarget), widget);
}

QUIBHostEventTargetRef WorkspaceTarget()
{
    QUIBWidgetRef workspace = nullptr;
    LOOK_UP(QUIBGetWorkspaceTarget)(&workspace);
    return TargetOf(workspace);
}

void Install(QUIBHostEventTargetRef target, void* userData, QUIBHostEventHandler handler, const std::string& events)
{
    LOOK_UP(QUIBHostEventInstallHandler)(target, userData, handler, events.size() / sizeof(uint32_t), events.c_str());
}

// A double beyond the range of a float has no defined conversion.
float ToFloat(double value)
{
    constexpr double kLimit = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(value, -kLimit, kLimit));
}

QUIBSize ToQUIB(Size size)
{
    return {ToFloat(size.width), ToFloat(size.height)};
}

Size FromQUIB(QUIBSize size)
{
    return {size.width, size.height};
}

} // namespace

std::optional<Palette> Palette::From(void* widget)
{
    QUIBSize size;
    if (!widget || LOOK_UP(QUIBPaletteGetSize)(static_cast<QUIBWidgetRef>(widget), &size) != kQUIBSuccess)
        return std::nullopt;
    Palette palette;
    palette.m_view = platform::ViewRef(widget);
    return palette;
}

QUIBWidgetRef Palette::GetQUIBTabPane() const
{
    QUIBWidgetRef widget = Get(LOOK_UP(QUIBWidgetGetParent), Get(LOOK_UP(QUIBWidgetGetParent), Widget()));
    return LOOK_UP(QUIBIsTabPane)(widget) ? widget : nullptr;
}

QUIBWidgetRef Palette::GetQUIBDock() const
{
    QUIBWidgetRef widget = Get(LOOK_UP(QUIBWidgetGetParent), GetQUIBTabPane());
    return LOOK_UP(QUIBIsDock)(widget) ? widget : nullptr;
}

void Palette::InstallHandler(void* userData, QUIBHostEventHandler handler, const std::string& events) const
{
    Install(TargetOf(Widget()), userData, handler, events);
}

void Palette::InstallWorkspaceHandler(void* userData, QUIBHostEventHandler handler, const std::string& events) const
{
    Install(WorkspaceTarget(), userData, handler, events);
}

void Palette::RemoveHandlers(void* userData, QUIBHostEventHandler handler) const
{
    LOOK_UP(QUIBHostEventRemoveHandler)(TargetOf(Widget()), userData, handler);
    LOOK_UP(QUIBHostEventRemoveHandler)(WorkspaceTarget(), userData, handler);
}

bool Palette::ReadVisibility(const Opaque_QUIBDictionary* event) const
{
    bool isVisible = true;
    LOOK_UP(QUIBDictionaryGetValue)(event, kQUIBKeyVisible, kQUIBTypeBool, 1, nullptr, &isVisible);
    return isVisible;
}

bool Palette::IsWorkspacePerformingLayout() const
{
    return LOOK_UP(QUIBWorkspaceIsPerformingLayout)();
}

platform::Point Palette::GetOrigin() const
{
    const QUIBPoint origin = Get(LOOK_UP(QUIBDockGetPreferredOrigin), GetQUIBDock());
    return {origin.x, origin.y};
}

void Palette::SetOrigin(platform::Point origin) const
{
    LOOK_UP(QUIBDockChangePreferredOrigin)(GetQUIBDock(), {ToFloat(origin.x), ToFloat(origin.y)});
}

Size Palette::GetSize() const
{
    return FromQUIB(Get(LOOK_UP(QUIBPaletteGetSize), Widget()));
}

Size Palette::GetMinimumSize() const
{
    return FromQUIB(Get(LOOK_UP(QUIBPaletteGetMinimumSize), Widget()));
}

Size Palette::GetMaximumSize() const
{
    return FromQUIB(Get(LOOK_UP(QUIBPaletteGetMaximumSize), Widget()));
}

void Palette::SetPreferredSize(Size size) const
{
    LOOK_UP(QUIBPaletteChangePreferredSizes)(Widget(), ToQUIB(size));
}

void Palette::SetSizes(Size minimum, Size size, Size maximum) const
{
    LOOK_UP(QUIBPaletteChangeSizes)(Widget(), ToQUIB(minimum), ToQUIB(size), ToQUIB(size), ToQUIB(maximum));
}

bool Palette::IsVisible() const
{
    return Get(LOOK_UP(QUIBWidgetGetEffectiveVisibility), Widget());
}

void Palette::Show(bool bringToFront) const
{
    LOOK_UP(QUIBPaletteShow)(Widget(), bringToFront);
}

void Palette::Hide() const
{
    LOOK_UP(QUIBPaletteHide)(Widget());
}

bool Palette::IsDockClosed() const
{
    return Get(LOOK_UP(QUIBWidgetGetIsClosed), GetQUIBDock());
}

void Palette::Close() const
{
    LOOK_UP(QUIBWidgetChangeIsClosed)(Widget(), true);
}

bool Palette::IsExpanded() const
{
    const QUIBWidgetRef dock = GetQUIBDock();
    const bool isDockCollapsed = dock && Get(LOOK_UP(QUIBDockGetMode), dock) == kQUIBDockCollapsed;
    return Get(LOOK_UP(QUIBTabPaneGetMode), GetQUIBTabPane()) == kQUIBTabPaneExpanded && !isDockCollapsed;
}

bool Palette::IsMinimized() const
{
    return Get(LOOK_UP(QUIBPaletteGetIsMinimized), Widget());
}

void Palette::SetMinimized(bool isMinimized) const
{
    LOOK_UP(QUIBPaletteChangeIsMinimized)(Widget(), isMinimized);
}

std::string Palette::GetLabel() const
{
    char* text = nullptr;
    LOOK_UP(QUIBPaletteCopyLabel)(Widget(), 0, &text);
    const std::unique_ptr<char, decltype(&std::free)> label(text, std::free);
    return label ? label.get() : "";
}

void Palette::SetLabels(const std::string& label) const
{
    for (const uint32_t index : {0, 1})
        LOOK_UP(QUIBPaletteChangeLabel)(Widget(), index, label.c_str());
}

std::optional<platform::Menu> Palette::GetMenu() const
{
    platform::MenuHandle menu = Get(LOOK_UP(QUIBPaletteGetMenu), Widget());
    return menu ? std::optional(platform::Menu(menu)) : std::nullopt;
}

std::optional<platform::Menu> Palette::GetOrMakeMenu() const
{
    platform::MenuHandle menu = nullptr;
    if (LOOK_UP(QUIBPaletteGetMenu)(Widget(), &menu) == kQUIBSuccess && !menu)
        LOOK_UP(QUIBPaletteChangeMenu)(Widget(), platform::Menu::Create(), 0);
    return GetMenu();
}

} // namespace vora::services::ui::window
