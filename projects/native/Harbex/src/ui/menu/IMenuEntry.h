#pragma once

#include <string>

namespace vora::services::ui::menu {

// One line of an extension's flyout menu.
class IMenuEntry {
public:
    virtual ~IMenuEntry() = default;

    virtual std::string GetMenuName() const = 0;
    // The id of the extension that the entry belongs to.
    virtual std::string GetUid() const = 0;
    virtual bool IsEnabled() const = 0;
    virtual bool IsChecked() const = 0;
    virtual bool IsSeparator() const = 0;
    virtual void MenuCallback() = 0;
    virtual bool HasSubMenu() const = 0;
};

} // namespace vora::services::ui::menu
