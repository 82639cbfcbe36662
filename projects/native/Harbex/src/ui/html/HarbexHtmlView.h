#pragma once

#include "platform/Surface.h"
#include "platform/View.h"
#include "ui/html/ClientEndpoint.h"

namespace vora::services::ui::html {

// Shows the frames that an extension's engine draws, and sends the user's input back to it.
class HarbexHtmlView final : public platform::View {
public:
    using View::View;

    void SetClientEndpoint(ClientEndpoint endpoint) { m_clientEndpoint = std::move(endpoint); }
    // Draws the frame at once. False, with the last frame still showing, when the surface cannot be used.
    [[nodiscard]] bool SetSurface(pid_t engine, uint32_t surfaceId);

    void gainFocus();
    void loseFocus();

private:
    void OnResize(platform::Size size) override;
    void OnFocus(bool gained) override;
    void OnMouse(const platform::MouseEvent& event) override;
    void OnWheel(const platform::WheelEvent& event) override;
    void OnKey(const platform::KeyEvent& event) override;
    void OnText(std::u16string_view text) override;
    bool CanEdit(platform::EditCommand command) override;
    void OnEdit(platform::EditCommand command) override;

    bool performKeyEquivalent(platform::EditCommand command) const;
    bool validateMenuItem(platform::EditCommand command) const;

    // A copy, because the view may be deleted during a call.
    ClientEndpoint Engine() const { return m_clientEndpoint; }
    html_engine::Pair ToLocation(platform::Point point) const;

    std::unique_ptr<const platform::Surface> m_surface;
    ClientEndpoint m_clientEndpoint;
};

} // namespace vora::services::ui::html
