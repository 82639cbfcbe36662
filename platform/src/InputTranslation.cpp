#include "InputTranslation.h"

#include "Toolkit.h"

#include <QApplication>

namespace platform {
namespace {

constexpr std::pair<Qt::KeyboardModifier, Modifiers> kModifiers[] = {
    {Qt::ShiftModifier, kShiftKey},     {Qt::MetaModifier, kMetaKey},     {Qt::AltModifier, kAltKey},
    {Qt::ControlModifier, kCommandKey}, {Qt::KeypadModifier, kKeypadKey},
};

constexpr std::pair<QKeyCombination, EditCommand> kEditKeys[] = {
    {Qt::CTRL | Qt::Key_C, EditCommand::Copy},  {Qt::CTRL | Qt::Key_X, EditCommand::Cut},
    {Qt::CTRL | Qt::Key_V, EditCommand::Paste}, {Qt::CTRL | Qt::Key_A, EditCommand::SelectAll},
    {Qt::Key_Delete, EditCommand::Delete},
};

Modifiers ModifiersOf(const QInputEvent& event)
{
    Modifiers modifiers = 0;
    for (const auto& [theirs, ours] : kModifiers)
        modifiers |= event.modifiers().testFlag(theirs) ? ours : 0;
    return modifiers;
}

MouseButton FirstButtonOf(Qt::MouseButtons buttons)
{
    if (buttons.testFlag(Qt::LeftButton))
        return MouseButton::Left;
    if (buttons.testFlag(Qt::RightButton))
        return MouseButton::Right;
    return buttons ? MouseButton::Other : MouseButton::None;
}

// Keys that stand for a character have that character, in upper case, as their code.
bool IsCharacterKey(const QKeyEvent& event)
{
    return event.key() >= Qt::Key_Space && event.key() <= QChar::LastValidCodePoint;
}

QString TextIgnoringModifiers(const QKeyEvent& event)
{
    if (!event.modifiers().testFlag(Qt::ControlModifier) || !IsCharacterKey(event))
        return event.text();
    const auto character = static_cast<char32_t>(event.key());
    const QString text = QString::fromUcs4(&character, 1);
    return event.modifiers().testFlag(Qt::ShiftModifier) ? text : text.toLower();
}

} // namespace

MouseEvent TranslateMouseEvent(MouseEvent::Type type, const QSinglePointEvent& event, int clickCount)
{
    const Qt::MouseButtons buttons = type == MouseEvent::Type::Dragged ? event.buttons() : event.button();
    return {type, FirstButtonOf(buttons), FromQt(event.position()), clickCount, ModifiersOf(event)};
}

WheelEvent TranslateWheelEvent(const QWheelEvent& event)
{
    const QPointF byNotches = QPointF(event.angleDelta()) * kPointsPerWheelNotch / QWheelEvent::DefaultDeltasPerStep;
    const QPointF delta = event.pixelDelta().isNull() ? byNotches : event.pixelDelta();
    return {FromQt(event.position()), static_cast<float>(delta.x()), static_cast<float>(delta.y())};
}

KeyEvent TranslateKeyEvent(const QKeyEvent& event)
{
    return {event.type() == QEvent::KeyPress, event.key(), event.text().toStdU16String(),
            TextIgnoringModifiers(event).toStdU16String(), ModifiersOf(event)};
}

std::optional<EditCommand> EditCommandOf(const QKeyEvent& event)
{
    for (const auto& [keys, command] : kEditKeys) {
        if (event.keyCombination() == keys)
            return command;
    }
    return std::nullopt;
}

bool IsTypingKey(const QKeyEvent& event)
{
    if (ModifiersOf(event) & (kCommandKey | kAltKey | kMetaKey))
        return false;
    return IsCharacterKey(event) || (event.key() >= Qt::Key_Tab && event.key() <= Qt::Key_PageDown);
}

int ClickCounter::Press(const QMouseEvent& event)
{
    const bool continues = event.button() == m_button &&
                           event.timestamp() - m_time <= static_cast<quint64>(QApplication::doubleClickInterval()) &&
                           (event.position() - m_position).manhattanLength() < QApplication::startDragDistance();
    m_button = event.button();
    m_position = event.position();
    m_time = event.timestamp();
    return m_count = continues ? m_count + 1 : 1;
}

} // namespace platform
