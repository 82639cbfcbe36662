/*
 * Replays the library's mouse and scroll calls as Qt events on the widget under the pointer.
 * Locations are first converted to global positions, then TargetAt picks the receiver, which stays
 * the same from the first press to the last release. Button state and a made-up clock are kept
 * between calls, while the modifiers come from the keyboard.
 */
#include "Mouse.h"

#include <QApplication>
#include <QMouseEvent>

namespace html_engine {
namespace {

constexpr std::pair<Qt::MouseButton, Client::ButtonMethods> kButtons[] = {
    {Qt::LeftButton, Client::kLeftButton},
    {Qt::RightButton, Client::kRightButton},
    {Qt::MiddleButton, Client::kOtherButton},
};

// A scroll of kPointsPerWheelNotch points thus becomes one standard wheel step.
constexpr double kAnglePerPoint = double(QWheelEvent::DefaultDeltasPerStep) / platform::kPointsPerWheelNotch;

} // namespace

Mouse::Mouse(const Library& library, const Screen& screen, const Keyboard& keyboard)
    : m_screen(screen), m_keyboard(keyboard)
{
    for (const auto& [button, methods] : kButtons) {
        library.Obey(methods.down, std::bind_front(&Mouse::Press, this, button));
        library.Obey(methods.up, [this, button](const Pair& location, int) { Release(button, location); });
        library.Obey(methods.dragged, std::bind_front(&Mouse::Drag, this));
    }
    library.Obey(Client::mouseMoved, std::bind_front(&Mouse::Move, this));
    // Entering goes to Drag, not Move, so that a drag which left the view and returns keeps its
    // buttons and target.
    library.Obey(Client::mouseEntered, std::bind_front(&Mouse::Drag, this));
    library.Obey(Client::mouseExited, [this](const Pair&) { Leave(); });
    library.Obey(Client::scrollWheel, std::bind_front(&Mouse::Scroll, this));
}

void Mouse::Press(Qt::MouseButton button, const Pair& location, int clickCount)
{
    // With an interval of 400, a first click moves the clock from 0 to 401, too late to pair with
    // an earlier one. A click count of 2 leaves it at 401, so the second press follows without a
    // pause.
    if (clickCount <= 1)
        m_clock += QApplication::doubleClickInterval() + 1;
    // While another button is down, TargetAt returns the widget already pressed, so a second
    // button does not change it.
    m_pressed = &TargetAt(ToGlobal(location));
    m_buttons |= button;
    Send(QEvent::MouseButtonPress, button, ToGlobal(location));
}

void Mouse::Release(Qt::MouseButton button, const Pair& location)
{
    // Qt expects the button state after the change: a release leaves its own button out, a press
    // includes it.
    m_buttons &= ~button;
    Send(QEvent::MouseButtonRelease, button, ToGlobal(location));
    // Cleared only after sending, so that the last release still reaches the pressed widget.
    if (!m_buttons)
        m_pressed.clear();
}

void Mouse::Drag(const Pair& location)
{
    Send(QEvent::MouseMove, Qt::NoButton, ToGlobal(location));
}

// A release goes elsewhere when the press has made the host open a dialog.
void Mouse::Move(const Pair& location)
{
    m_buttons = {};
    m_pressed.clear();
    Drag(location);
}

void Mouse::Leave()
{
    QEvent event(QEvent::Leave);
    if (QWidget* content = m_screen.View().focusProxy())
        QApplication::sendEvent(content, &event);
}

void Mouse::Scroll(const Pair& location, double deltaX, double deltaY)
{
    const QPointF position = ToGlobal(location);
    const QPointF delta(deltaX, deltaY);
    QWidget& target = TargetAt(position);
    // A window larger than the view is moved first; it gets the wheel event only once it cannot
    // move further that way.
    if (m_screen.Slide(*target.window(), delta.toPoint()))
        return;
    QWheelEvent event(target.mapFromGlobal(position), position, delta.toPoint(), (delta * kAnglePerPoint).toPoint(),
                      m_buttons, m_keyboard.HeldModifiers(), Qt::NoScrollPhase, false);
    QApplication::sendEvent(&target, &event);
}

QPointF Mouse::ToGlobal(const Pair& location) const
{
    const QWidget& view = m_screen.View();
    // The library counts y from the bottom edge: in a view 600 high, y = 100 becomes 500.
    return view.mapToGlobal(QPointF(location.first, view.height() - location.second));
}

QWidget& Mouse::TargetAt(QPointF position) const
{
    // The pointer turns null if the widget is destroyed during the press, and the lookup below
    // takes over.
    if (m_pressed)
        return *m_pressed;
    QWidget& window = m_screen.WindowAt(position.toPoint());
    QWidget* child = window.childAt(window.mapFromGlobal(position.toPoint()));
    return child ? *child : window;
}

void Mouse::Send(QEvent::Type type, Qt::MouseButton button, QPointF position)
{
    QWidget& target = TargetAt(position);
    QMouseEvent event(type, target.mapFromGlobal(position), target.window()->mapFromGlobal(position), position, button,
                      m_buttons, m_keyboard.HeldModifiers());
    event.setTimestamp(m_clock);
    QApplication::sendEvent(&target, &event);
}

} // namespace html_engine
