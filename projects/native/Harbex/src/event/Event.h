#pragma once

#include "HarbexEvent.h"

#include <exception>

namespace vora::event {

// The record that hosts see. It does not own its texts.
using Event = HarbexEvent;

using EventScope = HarbexEventScope;
inline constexpr EventScope GLOBAL = HarbexEventScope_Global;
inline constexpr EventScope APPLICATION = HarbexEventScope_Application;

class EventScopeException : public std::exception {};

// Both throw EventScopeException for what names no scope.
EventScope strToEventScope(const char* text);
const char* eventScopeToStr(EventScope scope);

// The sender of the runtime's own events.
inline constexpr const char* APP_ID_VORA = "VORA";

inline constexpr const char* EVENT_TYPE_VORA_LOGIN = "com.orvel.vora.events.Login";
inline constexpr const char* EVENT_TYPE_VORA_CANCEL_LOGIN = "com.orvel.vora.events.CancelLogin";
inline constexpr const char* EVENT_TYPE_VORA_LOGOUT = "com.orvel.vora.events.Logout";
inline constexpr const char* EVENT_TYPE_VORA_EXTENSION_LOADED = "com.orvel.vora.events.ExtensionLoaded";
inline constexpr const char* EVENT_TYPE_VORA_EXTENSION_UNLOADED = "com.orvel.vora.events.ExtensionUnloaded";
inline constexpr const char* EVENT_TYPE_VORA_APP_ACTIVATED = "com.orvel.vora.events.AppActivated";
inline constexpr const char* EVENT_TYPE_VORA_APP_DEACTIVATED = "com.orvel.vora.events.AppDeactivated";
inline constexpr const char* EVENT_TYPE_VORA_CHECK_TQS_UPDATE = "com.orvel.vora.events.CheckTQSUpdate";
inline constexpr const char* EVENT_TYPE_VORA_ADMIN_ONLINE = "com.orvel.vora.events.AdminOnline";
inline constexpr const char* EVENT_TYPE_VORA_ADMIN_OFFLINE = "com.orvel.vora.events.AdminOffline";
inline constexpr const char* EVENT_TYPE_VORA_APP_ONLINE = "com.orvel.vora.events.AppOnline";
inline constexpr const char* EVENT_TYPE_VORA_APP_OFFLINE = "com.orvel.vora.events.AppOffline";
inline constexpr const char* EVENT_TYPE_VORA_USER_ONLINE = "com.orvel.vora.events.UserOnline";
inline constexpr const char* EVENT_TYPE_VORA_USER_OFFLINE = "com.orvel.vora.events.UserOffline";
inline constexpr const char* EVENT_TYPE_VORA_EXECUTABLE_EXIT = "com.orvel.vora.events.ExecutableExit";
inline constexpr const char* EVENT_TYPE_VORA_START_DEBUG = "com.orvel.vora.events.StartDebug";
inline constexpr const char* EVENT_TYPE_VORA_STOP_DEBUG = "com.orvel.vora.events.StopDebug";
inline constexpr const char* EVENT_TYPE_VORA_APP_THEME_COLOR_CHANGED = "com.orvel.vora.events.ThemeColorChanged";
inline constexpr const char* EVENT_TYPE_VORA_INTERNAL_FETCH_ACCESS_TOKEN =
    "com.orvel.vora.events.internal.ydm.FetchAccessToken";

} // namespace vora::event
