#pragma once

#include "HarbexExtension.h"

#include <memory>
#include <string>

namespace vora {

// Frees the items, with their texts and submenus.
void DeleteMenuList(HarbexMenuItem* first);

struct MenuListDeleter {
    void operator()(HarbexMenuItem* first) const { DeleteMenuList(first); }
};

// Owns a chain of items.
using MenuList = std::unique_ptr<HarbexMenuItem, MenuListDeleter>;

// One item with copies of the texts, each of which may be null. Both its flags are false.
MenuList CreateMenuItem(const char* menuId, const char* name, const char* extensionId);

MenuList CopyMenuList(const HarbexMenuItem* first);

// The menu as the log shows it.
std::string GetMenuStr(const HarbexMenuItem* first);

// The name of the item with that id, looking into submenus; empty when there is none.
std::string GetMenuNameForMenuID(const HarbexMenuItem* first, const char* menuId);

// A chain that grows at its end.
struct MenuChain {
    MenuList first;
    HarbexMenuItem* last = nullptr;

    void Append(MenuList items);
};

// The items at one position of the host's main menu. The default position has no name.
struct MainMenuItem : MenuChain {
    explicit MainMenuItem(std::string position = {}, MenuList items = {});

    std::string name;
};

} // namespace vora
