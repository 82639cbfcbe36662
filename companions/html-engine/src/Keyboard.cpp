/*
 * Turns the library's key, focus and edit calls into Qt events and page actions, and carries
 * clipboard text both ways. The constructor registers the handlers; those given to Obey run later
 * from the event loop, while CanEdit answers at once. Key calls end in SendKey or, for composed
 * text, in Commit, and both deliver to whatever Target picks at that moment. SendKey also records
 * the held modifiers, which mouse events read through HeldModifiers. Pastes first pull in the
 * user's clipboard, and a flag keeps that text from being published back.
 */
#include "Keyboard.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

namespace html_engine {
namespace {

struct Modifier {
    platform::Modifiers flag;
    Qt::KeyboardModifier modifier;
    Qt::Key key;
};

// The command key stands for Control here, so that command+V matches Qt's paste shortcut.
constexpr Modifier kModifiers[] = {
    {platform::kShiftKey, Qt::ShiftModifier, Qt::Key_Shift},
    {platform::kMetaKey, Qt::MetaModifier, Qt::Key_Meta},
    {platform::kAltKey, Qt::AltModifier, Qt::Key_Alt},
    {platform::kCommandKey, Qt::ControlModifier, Qt::Key_Control},
};

struct EditAction {
    Client::EditMethod method;
    QWebEnginePage::WebAction action;
};

constexpr EditAction kEditActions[] = {
    {Client::copy, QWebEnginePage::Copy},
    {Client::cut, QWebEnginePage::Cut},
    {Client::paste, QWebEnginePage::Paste},
    {Client::selectAll, QWebEnginePage::SelectAll},
};

// The modifiers that are held once a key has gone down or up.
Qt::KeyboardModifiers ModifiersAfter(QEvent::Type type, int keyCode, platform::Modifiers flags)
{
    Qt::KeyboardModifiers result;
    // The flags are not consulted for the key that is changing: pressing Key_Shift yields Shift
    // even if flags lack it, and releasing it clears Shift even if flags still have it. The other
    // modifiers come from flags.
    for (const auto& [flag, modifier, key] : kModifiers)
        result.setFlag(modifier, key == keyCode ? type == QEvent::KeyPress : (flags & flag) != 0);
    return result;
}

// QKeyEvent expects a modifier's own key to come with the state from before it.
Qt::KeyboardModifiers ModifiersOfEvent(QEvent::Type type, int keyCode, platform::Modifiers flags)
{
    // Pretending the opposite change gives the state before this one: a press of Key_Shift is
    // computed as a release, so the event carries no Shift, while an ordinary key is unaffected.
    const QEvent::Type opposite = type == QEvent::KeyPress ? QEvent::KeyRelease : QEvent::KeyPress;
    return ModifiersAfter(opposite, keyCode, flags).setFlag(Qt::KeypadModifier, flags & platform::kKeypadKey);
}

} // namespace

Keyboard::Keyboard(Library library, QWebEngineView& view) : m_library(std::move(library)), m_view(view)
{
    m_library.Obey(Client::becomeFirstResponder, [this] { SetFocus(true); });
    m_library.Obey(Client::resignFirstResponder, [this] { SetFocus(false); });
    m_library.Obey(Client::keyDown, [this](int keyCode, char16_t character, char16_t, platform::Modifiers modifiers) {
        if (keyCode == Client::kComposedKey)
            Commit(character);
        else
            SendKey(QEvent::KeyPress, keyCode, character, modifiers);
    });
    m_library.Obey(Client::keyUp, [this](int keyCode, char16_t character, char16_t, platform::Modifiers modifiers) {
        SendKey(QEvent::KeyRelease, keyCode, character, modifiers);
    });
    ServeEditCommands();
    // With the view as context, the connection ends when the view is destroyed.
    QObject::connect(QApplication::clipboard(), &QClipboard::dataChanged, &m_view, [this] { PublishClipboard(); });
}

void Keyboard::ServeEditCommands()
{
    // This one needs an immediate result, so it goes through Answer and CanEdit must change
    // nothing.
    m_library.Answer(Client::menuEnabledForSelector, std::bind_front(&Keyboard::CanEdit, this));
    for (const EditAction& edit : kEditActions) {
        m_library.Obey(edit.method, [this, edit] {
            // The text has to be in the engine's clipboard before the action reads it.
            if (edit.action == QWebEnginePage::Paste)
                FetchClipboard();
            m_view.triggerPageAction(edit.action);
        });
    }
    // The page has no action for this one. The library sends the release of the user's key itself.
    m_library.Obey(Client::deleteSelection, [this] { SendKey(QEvent::KeyPress, Qt::Key_Delete, 0, 0); });
}

bool Keyboard::CanEdit(const Text& selector) const
{
    // A dialog of the page takes these commands as keys.
    if (QApplication::activeModalWidget())
        return false;
    for (const auto& [method, action] : kEditActions) {
        if (selector == method.name)
            return m_view.pageAction(action)->isEnabled();
    }
    // Deletion has no page action to ask, so it is offered when the widget that would get the key
    // accepts text input.
    return selector == Client::deleteSelection.name && Target().inputMethodQuery(Qt::ImEnabled).toBool();
}

void Keyboard::SetFocus(bool hasFocus)
{
    // A key let go while the focus is elsewhere may not be reported here, so held modifiers are
    // forgotten on both changes.
    m_modifiers = {};
    if (hasFocus)
        m_view.setFocus();
    else
        m_view.clearFocus();
}

void Keyboard::SendKey(QEvent::Type type, int keyCode, char16_t character, platform::Modifiers modifiers)
{
    // The stored state is the one after the key, unlike the state given to the event below.
    m_modifiers = ModifiersAfter(type, keyCode, modifiers);
    QKeyEvent event(type, keyCode, ModifiersOfEvent(type, keyCode, modifiers),
                    character ? QString(character) : QString());
    if (type == QEvent::KeyPress && event.matches(QKeySequence::Paste))
        FetchClipboard();
    QApplication::sendEvent(&Target(), &event);
}

void Keyboard::Commit(QChar unit)
{
    m_composed += unit;
    // U+1F600 comes as D83D and then DE00: the first unit only waits in m_composed, the second
    // commits both as one character.
    if (unit.isHighSurrogate())
        return;
    QInputMethodEvent event;
    event.setCommitString(std::exchange(m_composed, {}));
    QApplication::sendEvent(&Target(), &event);
}

QWidget& Keyboard::Target() const
{
    // A modal dialog takes the keys before the page does, through its focused child if it has one.
    if (QWidget* dialog = QApplication::activeModalWidget())
        return dialog->focusWidget() ? *dialog->focusWidget() : *dialog;
    return m_view.focusProxy() ? *m_view.focusProxy() : m_view;
}

void Keyboard::FetchClipboard()
{
    const QString text = QString::fromStdString(m_library.Call(Server::getClipboardText));
    // What the page copied itself may hold more than its text.
    if (text == QApplication::clipboard()->text())
        return;
    // Setting the text raises dataChanged, which runs PublishClipboard; the flag makes it skip
    // text that has just come from the library.
    m_isFetchingClipboard = true;
    QApplication::clipboard()->setText(text);
    m_isFetchingClipboard = false;
}

void Keyboard::PublishClipboard()
{
    if (!m_isFetchingClipboard)
        m_library.Call(Server::setClipboardText, QApplication::clipboard()->text().toStdString());
}

} // namespace html_engine
