#pragma once

#include "HarbexHost.h"
#include "core/IService.h"
#include "host/Service.h"

// What the core tells the log and the usage-reporting service. None of it throws.
namespace vora::internal {

void LogSetupParameters(const HarbexHostData& hostData, const HarbexSkinInfo& skinInfo, bool isApplicationOffline);
void LogExtensionData(const Service& service);
// The same, with the dark icons.
void LogExtensionDetails(const Service& service);

void ReportHostEnvironment(IServiceContext* context, const HarbexHostData& hostData, const HarbexSkinInfo& skinInfo);
void ReportExtensionInfo(const Service& service, IServiceContext* context);

} // namespace vora::internal
