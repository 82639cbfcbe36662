#pragma once

#include "ui/menu/IMenuEntry.h"

#include <functional>

namespace vora::services::ui::menu {

class MenuEntry final : public IMenuEntry {
public:
    MenuEntry(std::string uid, std::string menuName, bool isEnabled, bool isChecked, bool hasSubMenu,
              std::function<void()> callback)
        : m_uid(std::move(uid)),
          m_menuName(std::move(menuName)),
          m_isEnabled(isEnabled),
          m_isChecked(isChecked),
          m_hasSubMenu(hasSubMenu),
          m_callback(std::move(callback))
    {
    }

    std::string GetMenuName() const override { return m_menuName; }
    std::string GetUid() const override { return m_uid; }
    bool IsEnabled() const override { return m_isEnabled; }
    bool IsChecked() const override { return m_isChecked; }
    bool IsSeparator() const override { return false; }
    void MenuCallback() override { m_callback(); }
    bool HasSubMenu() const override { return m_hasSubMenu; }

private:
    std::string m_uid;
    std::string m_menuName;
    bool m_isEnabled;
    bool m_isChecked;
    bool m_hasSubMenu;
    std::function<void()> m_callback;
};

class SeparatorMenuEntry final : public IMenuEntry {
public:
    static constexpr const char* kName = "---";

    explicit SeparatorMenuEntry(std::string uid) : m_uid(std::move(uid)) {}

    std::string GetMenuName() const override { return kName; }
    std::string GetUid() const override { return m_uid; }
    bool IsEnabled() const override { return true; }
    bool IsChecked() const override { return false; }
    bool IsSeparator() const override { return true; }
    void MenuCallback() override {}
    bool HasSubMenu() const override { return false; }

private:
    std::string m_uid;
};

} // namespace vora::services::ui::menu
