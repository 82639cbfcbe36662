#pragma once

#include "Keyboard.h"
#include "Screen.h"

#include <QEvent>

namespace html_engine {

// Turns the library's mouse and scroll calls into events of the engine's windows.
class Mouse {
public:
    // The calls carry no modifiers, so those that the keyboard holds apply.
    Mouse(const Library& library, const Screen& screen, const Keyboard& keyboard);

private:
    void Press(Qt::MouseButton button, const Pair& location, int clickCount);
    void Release(Qt::MouseButton button, const Pair& location);
    void Drag(const Pair& location);
    void Move(const Pair& location);
    void Leave();
    void Scroll(const Pair& location, double deltaX, double deltaY);

    QPointF ToGlobal(const Pair& location) const;
    QWidget& TargetAt(QPointF position) const;
    void Send(QEvent::Type type, Qt::MouseButton button, QPointF position);

    const Screen& m_screen;
    const Keyboard& m_keyboard;
    Qt::MouseButtons m_buttons;
    // Where the first of the buttons went down; it gets all events until the last one is up.
    QPointer<QWidget> m_pressed;
    // In milliseconds. Only pauses between clicks are told from it, so it moves only for a new series of them.
    quint64 m_clock = 0;
};

} // namespace html_engine
