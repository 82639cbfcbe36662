#pragma once

#include "core/IService.h"

#include <harbex/Harbex.h>

namespace vora::services::ui::menu {

// Builds the flyout menus of player extensions. An extension without a window has no menu to change, and gives
// HarbexErrorCode_internalError. Main thread only.
class IMenuService : public core::IService {
public:
    static IKZString* const ID;

    static KZRef<IMenuService> Create();

    // Replaces the menu. The records stay the caller's, and the position is not used.
    virtual HarbexErrorCode SetMenu(const char* extensionId, const char* menuPosition, const HarbexMenuItem* menu) = 0;
    virtual HarbexErrorCode UpdateMenuItem(const char* extensionId, const char* label, bool enabled, bool checked) = 0;
};

} // namespace vora::services::ui::menu
