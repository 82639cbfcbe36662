#pragma once

#include "HarbexHost.h"

#include <string>

namespace vora {

// A value without a name gives "HarbexErrorCode_unknown", or the name of its enumeration's lastValue.
std::string GetErrorCodeStr(HarbexErrorCode code);
std::string GetWindowTypeStr(HarbexWindowType type);
std::string GetPanelStateStr(HarbexStateChangeType kind);
std::string GetColorTypeStr(HarbexColorType type);
std::string GetAntialiasLevelStr(HarbexAntialiasLevel level);
std::string GetGradientTypeStr(HarbexGradientType type);

std::string GetRequestResultName(HarbexRequestResult result);
// Not a name but the whole answer that an extension receives: one of the HAR_BEX_PANEL_CALL_ texts.
const char* GetRequestResultStr(HarbexRequestResult result);

// Null, and a text that names nothing, give HarbexErrorCode_unknown or the enumeration's lastValue.
HarbexErrorCode GetErrorCode(const char* name);
HarbexRequestResult GetRequestResult(const char* name);
HarbexWindowType GetWindowType(const char* name);
HarbexWindowType MapManifestWindowStrToWinType(const char* name);
HarbexStateChangeType GetPanelState(const char* name);
HarbexColorType GetColorType(const char* name);
HarbexAntialiasLevel GetAntialiasLevel(const char* name);
HarbexGradientType GetGradientType(const char* name);

} // namespace vora
