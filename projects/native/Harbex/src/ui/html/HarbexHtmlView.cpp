#include "ui/html/HarbexHtmlView.h"

namespace vora::services::ui::html {
namespace {

namespace Client = html_engine::Client;
using platform::EditCommand;
using platform::MouseButton;
using platform::MouseEvent;
using platform::Surface;

Client::EditMethod MethodOf(EditCommand command)
{
    switch (command) {
    case EditCommand::Copy:
        return Client::copy;
    case EditCommand::Cut:
        return Client::cut;
    case EditCommand::Paste:
        return Client::paste;
    case EditCommand::SelectAll:
        return Client::selectAll;
    default:
        return Client::deleteSelection;
    }
}

const Client::ButtonMethods& MethodsOf(MouseButton button)
{
    if (button == MouseButton::Left)
        return Client::kLeftButton;
    return button == MouseButton::Right ? Client::kRightButton : Client::kOtherButton;
}

uint16_t FirstUnit(std::u16string_view text)
{
    return text.empty() ? 0 : text.front();
}

} // namespace

bool HarbexHtmlView::SetSurface(pid_t engine, uint32_t surfaceId)
{
    // The surface that is replaced stays mapped until the new one is showing.
    std::unique_ptr<const Surface> other;
    if (!m_surface || !m_surface->IsKnownAs(engine, surfaceId)) {
        other = Surface::Lookup(engine, surfaceId);
        if (!other)
            return false;
        m_surface.swap(other);
    }
    ShowPixels({m_surface->Pixels(), m_surface->Width(), m_surface->Height(), m_surface->BytesPerRow()});
    return true;
}

void HarbexHtmlView::gainFocus()
{
    Engine().Send(Client::becomeFirstResponder);
}

void HarbexHtmlView::loseFocus()
{
    Engine().Send(Client::resignFirstResponder);
}

void HarbexHtmlView::OnResize(platform::Size size)
{
    Engine().Send(Client::resizeBrowser, {size.width, size.height});
}

void HarbexHtmlView::OnFocus(bool gained)
{
    gained ? gainFocus() : loseFocus();
}

void HarbexHtmlView::OnMouse(const MouseEvent& event)
{
    const html_engine::Pair location = ToLocation(event.location);
    switch (event.type) {
    case MouseEvent::Type::Down:
        return Engine().Send(MethodsOf(event.button).down, location, event.clickCount);
    case MouseEvent::Type::Up:
        return Engine().Send(MethodsOf(event.button).up, location, event.clickCount);
    case MouseEvent::Type::Dragged:
        return Engine().Send(MethodsOf(event.button).dragged, location);
    case MouseEvent::Type::Moved:
        return Engine().Send(Client::mouseMoved, location);
    case MouseEvent::Type::Entered:
        return Engine().Send(Client::mouseEntered, location);
    case MouseEvent::Type::Exited:
        return Engine().Send(Client::mouseExited, location);
    }
}

void HarbexHtmlView::OnWheel(const platform::WheelEvent& event)
{
    Engine().Send(Client::scrollWheel, ToLocation(event.location), event.deltaX, event.deltaY);
}

void HarbexHtmlView::OnKey(const platform::KeyEvent& event)
{
    // A key call has room for one unit, which would cut a surrogate pair in two.
    if (event.isDown && event.characters.size() > 1)
        return OnText(event.characters);
    Engine().Send(event.isDown ? Client::keyDown : Client::keyUp, event.keyCode, FirstUnit(event.characters),
                  FirstUnit(event.charactersIgnoringModifiers), event.modifiers);
}

void HarbexHtmlView::OnText(std::u16string_view text)
{
    const ClientEndpoint engine = Engine();
    for (const char16_t unit : text)
        engine.Send(Client::keyDown, Client::kComposedKey, unit, unit, 0);
}

bool HarbexHtmlView::CanEdit(EditCommand command)
{
    return performKeyEquivalent(command) || validateMenuItem(command);
}

void HarbexHtmlView::OnEdit(EditCommand command)
{
    Engine().Send(MethodOf(command));
}

// A modal dialog shuts the host's Edit menu off, so there the view takes the menu's shortcuts unasked.
bool HarbexHtmlView::performKeyEquivalent(EditCommand command) const
{
    return command != EditCommand::Delete && IsInModalWindow();
}

bool HarbexHtmlView::validateMenuItem(EditCommand command) const
{
    return Engine().Send(Client::menuEnabledForSelector, MethodOf(command).name);
}

html_engine::Pair HarbexHtmlView::ToLocation(platform::Point point) const
{
    return {point.x, GetSize().height - point.y};
}

} // namespace vora::services::ui::html
