#include "host/MenuList.h"

#include "core/ResourceUtility.h"

#include <cstring>

namespace vora {

namespace {

const char* CopyText(const char* text)
{
    return text ? harbex::util::ResourceUtility::GetUTF8StringCopy(text) : nullptr;
}

std::string Quoted(const char* text)
{
    return text ? "'" + std::string(text) + "'" : "undefined";
}

} // namespace

void DeleteMenuList(HarbexMenuItem* first)
{
    while (first) {
        const std::unique_ptr<HarbexMenuItem> item(std::exchange(first, first->next));
        for (const char* text : {item->menuId, item->nameUtf8, item->extensionId})
            delete[] text;
        DeleteMenuList(item->submenu);
    }
}

MenuList CreateMenuItem(const char* menuId, const char* name, const char* extensionId)
{
    MenuList item(new HarbexMenuItem{});
    item->menuId = CopyText(menuId);
    item->nameUtf8 = CopyText(name);
    item->extensionId = CopyText(extensionId);
    return item;
}

MenuList CopyMenuList(const HarbexMenuItem* first)
{
    MenuChain copies;
    for (const HarbexMenuItem* item = first; item; item = item->next) {
        MenuList copy = CreateMenuItem(item->menuId, item->nameUtf8, item->extensionId);
        copy->submenu = CopyMenuList(item->submenu).release();
        copy->enabled = item->enabled;
        copy->checked = item->checked;
        copies.Append(std::move(copy));
    }
    return std::move(copies.first);
}

std::string GetMenuStr(const HarbexMenuItem* first)
{
    std::string text = "[";
    for (const HarbexMenuItem* item = first; item; item = item->next) {
        text += "{menuId: " + Quoted(item->menuId) + ",nameUtf8: " + Quoted(item->nameUtf8) +
                ",extensionId: " + Quoted(item->extensionId);
        if (item->submenu)
            text += ",submenu: " + GetMenuStr(item->submenu);
        text += item->next ? "}," : "}";
    }
    return text + "]";
}

std::string GetMenuNameForMenuID(const HarbexMenuItem* first, const char* menuId)
{
    std::string name;
    for (const HarbexMenuItem* item = first; item && menuId && name.empty(); item = item->next) {
        if (item->submenu)
            name = GetMenuNameForMenuID(item->submenu, menuId);
        else if (item->menuId && item->nameUtf8 && std::strcmp(item->menuId, menuId) == 0)
            name = item->nameUtf8;
    }
    return name;
}

void MenuChain::Append(MenuList items)
{
    if (!items)
        return;
    HarbexMenuItem* end = items.get();
    while (end->next)
        end = end->next;
    if (first)
        last->next = items.release();
    else
        first = std::move(items);
    last = end;
}

MainMenuItem::MainMenuItem(std::string position, MenuList items) : name(std::move(position))
{
    Append(std::move(items));
}

} // namespace vora
