#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// A menu of the toolkit (a QMenu).
using MenuHandle = void*;

struct MenuItem {
    std::string title;
    bool isSeparator = false;
    bool isEnabled = true;
    // Choosing the item does not change this.
    bool isChecked = false;
    // May clear the menu.
    std::function<void()> action;
};

// Refers to a menu without owning it, for the length of a call.
class Menu {
public:
    // A new, empty menu for someone else to own.
    static MenuHandle Create();

    explicit Menu(MenuHandle menu) : m_menu(menu) {}

    void Add(MenuItem item) const;
    // The submenu of the last item, made on first use. An empty menu answers itself.
    Menu LastSubmenu() const;
    void Clear() const;

    // Changes the first item with that title, looking at a menu's own items before those of its submenus. False when
    // there is none.
    bool Update(std::string_view title, bool isEnabled, bool isChecked) const;

private:
    MenuHandle m_menu;
};

} // namespace platform
