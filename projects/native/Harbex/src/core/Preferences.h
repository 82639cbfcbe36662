#pragma once

#include "core/Foundation.h"

#include <cstdint>
#include <string>

// The library's settings. Nothing here fails: a value that is missing or of the wrong type reads as empty text.
namespace vora {

enum class HarbexPreference : int32_t {
    None,
    LastTqsUpdateCheck,
    LastTqsETag,
    UserTqsUpdateCheckInterval,
    AdminTqsUpdateCheckInterval,
    UserTqsManifestBaseUrl,
    AdminTqsManifestBaseUrl,
    AdminOnlineDefault,
    UserOnlineDefault,
    UserLogLevel,
    AdminLogLevel,
    PlayerDebugMode,
    SkelwinOptIn,
    SkelwinGUID,
};

std::string GetHarbexPreference(HarbexPreference preference);
// Only the user's values in the library's own domain can be written. False when nothing was stored.
bool SetHarbexPreference(HarbexPreference preference, const std::string& value);

// The user's value, else the administrator's, which then becomes the user's as well.
std::string GetStringFromUserOrAdminPreferences(HarbexPreference user, HarbexPreference admin);
int64_t GetLongFromUserOrAdminPreferences(HarbexPreference user, HarbexPreference admin);

// Whether extensions are loaded without a check of their signature.
bool GetPlayerDebugMode();
// Stores the default level for a user who has none, so that there is a value to edit.
IKZLog::Level GetAsFoundationLogLevel();

bool GetUserOnlinePref();
bool GetAdminOnlinePref();

// The two times are in seconds.
int64_t GetLastTqsUpdateCheck();
void SetLastTqsUpdateCheck(const std::string& time);
int64_t GetTqsUpdateCheckIntervall();
std::string GetLastTqsETag();
void SetLastTqsETag(const std::string& eTag);
std::string GetTqsManifestBaseUrl();

// 1 when the user agreed to usage reporting, 0 when they refused, -1 when they have not said.
int GetSkelwinOptInState();
std::string GetSkelwinGUID();
std::string GetSkelwinProductFamily();
// What usage reporting has stored about a host, as an autoreleased map of strings.
IKZMutableMap* GetSkelwinHostAppInfo(const std::string& hostName);

} // namespace vora
