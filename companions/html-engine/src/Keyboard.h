#pragma once

#include "Library.h"
#include "platform/Input.h"

#include <QEvent>
#include <QWebEngineView>

namespace html_engine {

// Serves the library's key, focus and edit calls, and keeps the engine's clipboard in step with the user's.
class Keyboard {
public:
    Keyboard(Library library, QWebEngineView& view);

    Qt::KeyboardModifiers HeldModifiers() const { return m_modifiers; }

private:
    void ServeEditCommands();
    bool CanEdit(const Text& selector) const;
    void SetFocus(bool hasFocus);
    void SendKey(QEvent::Type type, int keyCode, char16_t character, platform::Modifiers modifiers);
    void Commit(QChar unit);
    QWidget& Target() const;

    void FetchClipboard();
    void PublishClipboard();

    Library m_library;
    QWebEngineView& m_view;
    Qt::KeyboardModifiers m_modifiers;
    // Holds the first half of a surrogate pair until the second comes.
    QString m_composed;
    bool m_isFetchingClipboard = false;
};

} // namespace html_engine
