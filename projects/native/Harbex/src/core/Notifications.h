#pragma once

#include "HarbexHost.h"
#include "core/IService.h"

// What the host reports, passed on to the extensions that it concerns.
namespace vora::internal {

HarbexErrorCode NotifyMenuClick(IServiceContext* context, const char* extensionId, const char* menuId);

// The id may be null.
HarbexErrorCode NotifyStateChange(IServiceContext* context, const char* extensionId,
                                  const HarbexStateChangeData& change);

} // namespace vora::internal
