#include "core/Preferences.h"

#include "platform/Preferences.h"

#include <cstdlib>

namespace vora {
namespace {

using platform::PreferenceScope;
using platform::PreferenceValue;
using enum HarbexPreference;

constexpr const char* kOwnDomain = "com.orvel.VORA.4";
constexpr const char* kOnlineHelpDomain = "com.orvel.OrvelOnlineHelp";
constexpr const char* kSkelwinDomain = "com.orvel.skelwin";

struct Location {
    HarbexPreference preference;
    const char* domain;
    const char* key;
    PreferenceScope scope;
    // Where the value is when the key holds a dictionary.
    const char* entry = nullptr;
};

constexpr Location kLocations[] = {
    {LastTqsUpdateCheck, kOwnDomain, "LastTqsUpdateCheck", PreferenceScope::User},
    {LastTqsETag, kOwnDomain, "LastTqsETag", PreferenceScope::User},
    {UserTqsUpdateCheckInterval, kOwnDomain, "TqsUpdateCheckInterval", PreferenceScope::User},
    {AdminTqsUpdateCheckInterval, kOwnDomain, "TqsUpdateCheckInterval", PreferenceScope::Administrator},
    {UserTqsManifestBaseUrl, kOwnDomain, "TqsManifestBaseURL", PreferenceScope::User},
    {AdminTqsManifestBaseUrl, kOwnDomain, "TqsManifestBaseURL", PreferenceScope::Administrator},
    {AdminOnlineDefault, kOnlineHelpDomain, "OrvelOnlineDefault", PreferenceScope::Administrator},
    {UserOnlineDefault, kOnlineHelpDomain, "OrvelOnlineDefault", PreferenceScope::User},
    {UserLogLevel, kOwnDomain, "LogLevel", PreferenceScope::User},
    {AdminLogLevel, kOwnDomain, "LogLevel", PreferenceScope::Administrator},
    {PlayerDebugMode, kOwnDomain, "PlayerDebugMode", PreferenceScope::User},
    {SkelwinOptIn, kSkelwinDomain, "VQ", PreferenceScope::UserOnThisHost, "OptIn"},
    {SkelwinGUID, kSkelwinDomain, "GUID", PreferenceScope::UserOnThisHost},
};

const Location* FindLocation(HarbexPreference preference)
{
    for (const Location& location : kLocations) {
        if (location.preference == preference)
            return &location;
    }
    return nullptr;
}

// A number that is not exactly a 32-bit integer reads as -1. Other types have no text.
std::optional<std::string> TextOf(const PreferenceValue& value)
{
    if (value.type == PreferenceValue::Type::String)
        return value.string;
    if (value.type != PreferenceValue::Type::Number)
        return std::nullopt;
    const auto integer = kzfoundation::data::Truncated<int32_t>(value.number);
    return std::to_string(integer == value.number ? integer : -1);
}

std::string TextOrWarning(const PreferenceValue* value)
{
    const std::optional<std::string> text = value ? TextOf(*value) : "";
    if (!text)
        LogWarn("Preference type (%s) not supported", value->TypeName());
    return text.value_or("");
}

int64_t LeadingNumber(const std::string& text)
{
    return std::strtoll(text.c_str(), nullptr, 10);
}

} // namespace

std::string GetHarbexPreference(HarbexPreference preference)
{
    const Location* location = FindLocation(preference);
    const auto value =
        location ? platform::ReadPreference(location->domain, location->key, location->scope) : std::nullopt;
    if (!value)
        return {};
    const bool isInside = location->entry && value->type == PreferenceValue::Type::Dictionary;
    return TextOrWarning(isInside ? value->Find(location->entry) : &*value);
}

bool SetHarbexPreference(HarbexPreference preference, const std::string& value)
{
    const Location* location = FindLocation(preference);
    return location && std::string_view(location->domain) == kOwnDomain && location->scope == PreferenceScope::User &&
           platform::WritePreference(location->domain, location->key, value);
}

std::string GetStringFromUserOrAdminPreferences(HarbexPreference user, HarbexPreference admin)
{
    std::string text = GetHarbexPreference(user);
    if (text.empty()) {
        text = GetHarbexPreference(admin);
        if (!text.empty())
            SetHarbexPreference(user, text);
    }
    return text;
}

int64_t GetLongFromUserOrAdminPreferences(HarbexPreference user, HarbexPreference admin)
{
    return LeadingNumber(GetStringFromUserOrAdminPreferences(user, admin));
}

bool GetPlayerDebugMode()
{
    return GetHarbexPreference(PlayerDebugMode) == "1";
}

IKZLog::Level GetAsFoundationLogLevel()
{
    std::string text = GetStringFromUserOrAdminPreferences(UserLogLevel, AdminLogLevel);
    if (text.empty()) {
        text = std::to_string(IKZLog::kError);
        SetHarbexPreference(UserLogLevel, text);
    }
    const int64_t level = LeadingNumber(text);
    return level >= IKZLog::kError && level <= IKZLog::kAll ? static_cast<IKZLog::Level>(level) : IKZLog::kOff;
}

bool GetUserOnlinePref()
{
    return GetHarbexPreference(UserOnlineDefault) != "0";
}

bool GetAdminOnlinePref()
{
    return GetHarbexPreference(AdminOnlineDefault) != "0";
}

int64_t GetLastTqsUpdateCheck()
{
    return LeadingNumber(GetHarbexPreference(LastTqsUpdateCheck));
}

void SetLastTqsUpdateCheck(const std::string& time)
{
    SetHarbexPreference(LastTqsUpdateCheck, time);
}

int64_t GetTqsUpdateCheckIntervall()
{
    return GetLongFromUserOrAdminPreferences(UserTqsUpdateCheckInterval, AdminTqsUpdateCheckInterval);
}

std::string GetLastTqsETag()
{
    return GetHarbexPreference(LastTqsETag);
}

void SetLastTqsETag(const std::string& eTag)
{
    SetHarbexPreference(LastTqsETag, eTag);
}

std::string GetTqsManifestBaseUrl()
{
    return GetStringFromUserOrAdminPreferences(UserTqsManifestBaseUrl, AdminTqsManifestBaseUrl);
}

int GetSkelwinOptInState()
{
    const std::string text = GetHarbexPreference(SkelwinOptIn);
    return text == "1" ? 1 : text == "0" ? 0 : -1;
}

std::string GetSkelwinGUID()
{
    return GetHarbexPreference(SkelwinGUID);
}

std::string GetSkelwinProductFamily()
{
    return "DY7";
}

IKZMutableMap* GetSkelwinHostAppInfo(const std::string& hostName)
{
    IKZMutableMap* info = IKZMutableMap::Create();
    const auto hosts = platform::ReadPreference(kSkelwinDomain, "VQSkelwin", PreferenceScope::UserOnThisHost);
    const PreferenceValue* host = hosts && !hostName.empty() ? hosts->Find(hostName) : nullptr;
    if (!host)
        return info;

    for (const PreferenceValue& entry : host->entries) {
        if (const std::optional<std::string> text = TextOf(entry))
            info->Add(IKZString::Create(entry.key), IKZString::Create(*text));
        else
            LogError("Unsupported property type:%ul", entry.type);
    }
    return info;
}

} // namespace vora
