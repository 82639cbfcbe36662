#pragma once

#include "HarbexHost.h"
#include "core/IServiceLocator.h"

namespace vora::internal {

// Starts the log and every service, and tells the host of its extensions and their menus.
void StartUp(services::core::IServiceLocator* locator, const HarbexHostData& hostData, const HarbexSkinInfo& skinInfo,
             bool isApplicationOffline);

} // namespace vora::internal
