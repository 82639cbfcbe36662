#pragma once

#include "panels/Quib.h"
#include "platform/Menu.h"
#include "platform/ViewRef.h"

#include <optional>
#include <string>

namespace vora::services::ui::window {

// A palette of the host, reached through the host's panel framework. When there is none, or the host has ended it,
// changes do nothing and questions answer zero.
class Palette {
public:
    // Nothing when `widget` is no palette.
    static std::optional<Palette> From(void* widget);
    Palette() = default;

    const platform::ViewRef& View() const { return m_view; }

    // `events` is a row of four-character codes.
    void InstallHandler(void* userData, QUIBHostEventHandler handler, const std::string& events) const;
    void InstallWorkspaceHandler(void* userData, QUIBHostEventHandler handler, const std::string& events) const;
    void RemoveHandlers(void* userData, QUIBHostEventHandler handler) const;
    // What a change of visibility says; true when it says nothing.
    bool ReadVisibility(const Opaque_QUIBDictionary* event) const;
    bool IsWorkspacePerformingLayout() const;

    platform::Point GetOrigin() const;
    void SetOrigin(platform::Point origin) const;

    platform::Size GetSize() const;
    platform::Size GetMinimumSize() const;
    platform::Size GetMaximumSize() const;
    void SetPreferredSize(platform::Size size) const;
    void SetSizes(platform::Size minimum, platform::Size size, platform::Size maximum) const;

    bool IsVisible() const;
    void Show(bool bringToFront) const;
    void Hide() const;
    bool IsDockClosed() const;
    void Close() const;

    // Its tab pane is expanded, in a dock that is not collapsed.
    bool IsExpanded() const;
    bool IsMinimized() const;
    void SetMinimized(bool isMinimized) const;

    std::string GetLabel() const;
    void SetLabels(const std::string& label) const;

    std::optional<platform::Menu> GetMenu() const;
    std::optional<platform::Menu> GetOrMakeMenu() const;

private:
    QUIBWidgetRef Widget() const { return static_cast<QUIBWidgetRef>(m_view.Handle()); }
    QUIBWidgetRef GetQUIBTabPane() const;
    QUIBWidgetRef GetQUIBDock() const;

    platform::ViewRef m_view;
};

} // namespace vora::services::ui::window
