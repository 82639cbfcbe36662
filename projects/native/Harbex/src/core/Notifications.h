#pragma once

#include "core/IHarbex.h"

// What the host reports, passed on to the extensions that it concerns.
namespace vora::internal {

HarbexErrorCode NotifyMenuClick(IHarbex& harbex, const char* extensionId, const char* menuId);

// The id may be null.
HarbexErrorCode NotifyStateChange(IHarbex& harbex, const char* extensionId, const HarbexStateChangeData& change);

} // namespace vora::internal
