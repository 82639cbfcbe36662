#pragma once

#include "platform/Input.h"

#include <QKeyEvent>
#include <optional>

namespace platform {

MouseEvent TranslateMouseEvent(MouseEvent::Type type, const QSinglePointEvent& event, int clickCount);
WheelEvent TranslateWheelEvent(const QWheelEvent& event);
KeyEvent TranslateKeyEvent(const QKeyEvent& event);

// The command of the Edit menu that a key stands for, if any.
std::optional<EditCommand> EditCommandOf(const QKeyEvent& event);

// Whether the key types or moves the caret, so that a view should get it even if the host has it as a shortcut.
bool IsTypingKey(const QKeyEvent& event);

// Counts the presses of one button that follow each other quickly at one place.
class ClickCounter {
public:
    int Press(const QMouseEvent& event);
    int Count() const { return m_count; }

private:
    int m_count = 0;
    Qt::MouseButton m_button = Qt::NoButton;
    QPointF m_position;
    quint64 m_time = 0;
};

} // namespace platform
