#pragma once

#include "HarbexHost.h"
#include "core/IService.h"

namespace vora::services::ui::menu {

// Builds the flyout menus of player extensions. An extension without a window has no menu to change, and gives
// HarbexErrorCode_internalError. Main thread only.
class IMenuService : public core::IService {
public:
    static inline IKZString* const ID = "vora::services::ui::menu::IMenuService"_kz;

    static KZRef<IMenuService> Create();

    // Replaces the menu. The records stay the caller's, and the position is not used.
    virtual HarbexErrorCode SetMenu(const char* extensionId, const char* menuPosition, const HarbexMenuItem* menu) = 0;
    virtual HarbexErrorCode UpdateMenuItem(const char* extensionId, const char* label, bool enabled, bool checked) = 0;
};

} // namespace vora::services::ui::menu
