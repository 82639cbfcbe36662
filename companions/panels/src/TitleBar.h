#pragma once

#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QToolButton>

namespace panels {

// The top of a dock: its label, the button of the flyout menu and the one that closes it.
class TitleBar final : public QWidget {
public:
    explicit TitleBar(QWidget* dock);

    QString Label() const { return m_label->text(); }
    void SetLabel(const QString& label) { m_label->setText(label); }

    QMenu* Menu() const { return m_menu; }
    // Takes the menu over, and disposes of the one before.
    void SetMenu(QMenu* menu);

private:
    QToolButton* AddButton(const QString& symbol, const QString& name);

    QLabel* m_label;
    QToolButton* m_menuButton;
    QPointer<QMenu> m_menu;
};

} // namespace panels
