/*
 * Builds and changes QMenu trees behind an opaque handle. Add appends an item and connects its
 * callback, LastSubmenu hangs a submenu on the newest item so that further adds can nest beneath
 * it, and Update finds an item again by its title. Clear takes the tree apart, contents of
 * submenus first.
 */
#include "platform/Menu.h"

#include "Toolkit.h"
#include "platform/Application.h"

#include <QMenu>

namespace platform {
namespace {

QMenu* ToMenu(MenuHandle menu)
{
    return static_cast<QMenu*>(menu);
}

// An ampersand would mark the next letter as a mnemonic.
QString ToActionText(std::string_view title)
{
    return ToQt(title).replace('&', "&&");
}

// Only a checked item has a mark, and an unchecked one no empty box.
void SetState(QAction& action, bool isEnabled, bool isChecked)
{
    action.setEnabled(isEnabled);
    action.setCheckable(isChecked);
    action.setChecked(isChecked);
}

// This menu's own items come before nested ones; submenus are then searched in order, depth first.
// Of several equal titles only the first found is returned.
QAction* FindAction(const QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions()) {
        if (!action->isSeparator() && action->text() == text)
            return action;
    }
    for (const QAction* action : menu.actions()) {
        if (QAction* found = action->menu() ? FindAction(*action->menu(), text) : nullptr)
            return found;
    }
    return nullptr;
}

} // namespace

MenuHandle Menu::Create()
{
    return new QMenu;
}

void Menu::Add(MenuItem item) const
{
    QAction* action = ToMenu(m_menu)->addAction(item.isSeparator ? QString() : ToActionText(item.title));
    action->setSeparator(item.isSeparator);
    SetState(*action, item.isEnabled, item.isChecked);
    QObject::connect(action, &QAction::triggered, [action, perform = std::move(item.action)] {
        const DisposalGuard guard;
        // The toolkit has just taken the mark away.
        action->setChecked(action->isCheckable());
        if (perform)
            perform();
    });
}

// An empty menu has no item to carry a submenu, so it answers itself. Repeated calls without an
// Add between them give the same submenu.
Menu Menu::LastSubmenu() const
{
    QMenu* menu = ToMenu(m_menu);
    if (menu->actions().isEmpty())
        return *this;
    QAction* last = menu->actions().constLast();
    if (!last->menu())
        last->setMenu(new QMenu(menu));
    return Menu(last->menu());
}

void Menu::Clear() const
{
    // The loop runs over a list returned by value, so removing actions does not disturb it.
    for (QAction* action : ToMenu(m_menu)->actions()) {
        if (QMenu* submenu = action->menu()) {
            Menu(submenu).Clear();
            DisposeView(static_cast<QWidget*>(submenu));
        }
        ToMenu(m_menu)->removeAction(action);
        // Drops the stored callback, so a late trigger performs nothing.
        QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
        Dispose(action);
    }
}

bool Menu::Update(std::string_view title, bool isEnabled, bool isChecked) const
{
    // Titles are stored escaped, so "Cut & Paste" must be sought as "Cut && Paste".
    QAction* action = FindAction(*ToMenu(m_menu), ToActionText(title));
    if (action)
        SetState(*action, isEnabled, isChecked);
    return action != nullptr;
}

} // namespace platform
