#include "TitleBar.h"

#include "platform/Application.h"

#include <QHBoxLayout>

namespace panels {

TitleBar::TitleBar(QWidget* dock) : QWidget(dock), m_label(new QLabel)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);

    // Labels come from extensions: they are no markup, and their length does not widen the dock.
    m_label->setTextFormat(Qt::PlainText);
    m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 2, 2, 2);
    row->setSpacing(0);
    row->addWidget(m_label, 1);

    m_menuButton = AddButton("≡", "Menu");
    m_menuButton->hide();
    connect(m_menuButton, &QToolButton::clicked, this, [this] {
        if (m_menu)
            m_menu->popup(m_menuButton->mapToGlobal(m_menuButton->rect().bottomLeft()));
    });
    connect(AddButton("×", "Close"), &QToolButton::clicked, dock, &QWidget::close);
}

QToolButton* TitleBar::AddButton(const QString& symbol, const QString& name)
{
    auto* button = new QToolButton;
    button->setText(symbol);
    button->setObjectName(name);
    button->setAccessibleName(name);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    layout()->addWidget(button);
    return button;
}

void TitleBar::SetMenu(QMenu* menu)
{
    if (menu != m_menu)
        platform::DisposeView(static_cast<QWidget*>(m_menu));
    m_menu = menu;
    if (menu)
        menu->setParent(this, menu->windowFlags());
    m_menuButton->setVisible(menu != nullptr);
}

} // namespace panels
