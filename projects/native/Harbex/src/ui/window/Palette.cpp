#include "ui/window/Palette.h"

#include "platform/Bundle.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

// A host with palettes has loaded the framework itself, and a host without them need not have it at all. So its
// functions are looked up by name, and answer a failure where they are missing.
#define QUIB(name)                                                                                                     \
    FrameworkFunction<decltype(QUIB##name)>                                                                            \
    {                                                                                                                  \
        "QUIB" #name                                                                                                   \
    }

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
    const char* name;

    Result operator()(Parameters... arguments) const
    {
        if (auto* function = Framework() ? Framework()->Find<Result(Parameters...)>(name) : nullptr)
            return function(arguments...);
        return std::is_same_v<Result, bool> ? Result() : Result(kQUIBInvalidParameter);
    }
};

template <class Value>
Value Get(FrameworkFunction<QUIBStatus(QUIBWidgetRef, Value*)> get, QUIBWidgetRef widget)
{
    Value value{};
    return get(widget, &value) == kQUIBSuccess ? value : Value{};
}

QUIBHostEventTargetRef TargetOf(QUIBWidgetRef widget)
{
    return Get(QUIB(WidgetGetHostEventTarget), widget);
}

QUIBHostEventTargetRef WorkspaceTarget()
{
    QUIBWidgetRef workspace = nullptr;
    QUIB(GetWorkspaceTarget)(&workspace);
    return TargetOf(workspace);
}

void Install(QUIBHostEventTargetRef target, void* userData, QUIBHostEventHandler handler, const std::string& events)
{
    QUIB(HostEventInstallHandler)(target, userData, handler, events.size() / sizeof(uint32_t), events.c_str());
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
    if (!widget || QUIB(PaletteGetSize)(static_cast<QUIBWidgetRef>(widget), &size) != kQUIBSuccess)
        return std::nullopt;
    Palette palette;
    palette.m_view = platform::ViewRef(widget);
    return palette;
}

QUIBWidgetRef Palette::GetQUIBTabPane() const
{
    QUIBWidgetRef widget = Get(QUIB(WidgetGetParent), Get(QUIB(WidgetGetParent), Widget()));
    return QUIB(IsTabPane)(widget) ? widget : nullptr;
}

QUIBWidgetRef Palette::GetQUIBDock() const
{
    QUIBWidgetRef widget = Get(QUIB(WidgetGetParent), GetQUIBTabPane());
    return QUIB(IsDock)(widget) ? widget : nullptr;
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
    QUIB(HostEventRemoveHandler)(TargetOf(Widget()), userData, handler);
    QUIB(HostEventRemoveHandler)(WorkspaceTarget(), userData, handler);
}

bool Palette::ReadVisibility(const Opaque_QUIBDictionary* event) const
{
    bool isVisible = true;
    QUIB(DictionaryGetValue)(event, kQUIBKeyVisible, kQUIBTypeBool, 1, nullptr, &isVisible);
    return isVisible;
}

bool Palette::IsWorkspacePerformingLayout() const
{
    return QUIB(WorkspaceIsPerformingLayout)();
}

platform::Point Palette::GetOrigin() const
{
    const QUIBPoint origin = Get(QUIB(DockGetPreferredOrigin), GetQUIBDock());
    return {origin.x, origin.y};
}

void Palette::SetOrigin(platform::Point origin) const
{
    QUIB(DockChangePreferredOrigin)(GetQUIBDock(), {ToFloat(origin.x), ToFloat(origin.y)});
}

Size Palette::GetSize() const
{
    return FromQUIB(Get(QUIB(PaletteGetSize), Widget()));
}

Size Palette::GetMinimumSize() const
{
    return FromQUIB(Get(QUIB(PaletteGetMinimumSize), Widget()));
}

Size Palette::GetMaximumSize() const
{
    return FromQUIB(Get(QUIB(PaletteGetMaximumSize), Widget()));
}

void Palette::SetPreferredSize(Size size) const
{
    QUIB(PaletteChangePreferredSizes)(Widget(), ToQUIB(size));
}

void Palette::SetSizes(Size minimum, Size size, Size maximum) const
{
    QUIB(PaletteChangeSizes)(Widget(), ToQUIB(minimum), ToQUIB(size), ToQUIB(size), ToQUIB(maximum));
}

bool Palette::IsVisible() const
{
    return Get(QUIB(WidgetGetEffectiveVisibility), Widget());
}

void Palette::Show(bool bringToFront) const
{
    QUIB(PaletteShow)(Widget(), bringToFront);
}

void Palette::Hide() const
{
    QUIB(PaletteHide)(Widget());
}

bool Palette::IsDockClosed() const
{
    return Get(QUIB(WidgetGetIsClosed), GetQUIBDock());
}

void Palette::Close() const
{
    QUIB(WidgetChangeIsClosed)(Widget(), true);
}

bool Palette::IsTabPaneExpanded() const
{
    return Get(QUIB(TabPaneGetMode), GetQUIBTabPane()) == kQUIBTabPaneExpanded;
}

bool Palette::IsMinimized() const
{
    return Get(QUIB(PaletteGetIsMinimized), Widget());
}

void Palette::SetMinimized(bool isMinimized) const
{
    QUIB(PaletteChangeIsMinimized)(Widget(), isMinimized);
}

std::string Palette::GetLabel() const
{
    char* text = nullptr;
    QUIB(PaletteCopyLabel)(Widget(), 0, &text);
    const std::unique_ptr<char, decltype(&std::free)> label(text, std::free);
    return label ? label.get() : "";
}

void Palette::SetLabels(const std::string& label) const
{
    for (const uint32_t index : {0, 1})
        QUIB(PaletteChangeLabel)(Widget(), index, label.c_str());
}

std::optional<platform::Menu> Palette::GetMenu() const
{
    platform::MenuHandle menu = Get(QUIB(PaletteGetMenu), Widget());
    return menu ? std::optional(platform::Menu(menu)) : std::nullopt;
}

std::optional<platform::Menu> Palette::GetOrMakeMenu() const
{
    platform::MenuHandle menu = nullptr;
    if (QUIB(PaletteGetMenu)(Widget(), &menu) == kQUIBSuccess && !menu)
        QUIB(PaletteChangeMenu)(Widget(), platform::Menu::Create(), 0);
    return GetMenu();
}

} // namespace vora::services::ui::window
