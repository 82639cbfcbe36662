#pragma once

#include <cstddef>
#include <cstdint>

// The service-manager launcher, which the library loads at run time: it carries events between applications,
// checks for updates and signs users in. This one has neither an update feed nor an identity provider, and those calls
// answer a status that says so. Texts are UTF-8 and end in a zero. Those in a record belong to whoever
// filled it, and the launcher's go back to it through the matching Free function. Any thread may call.
extern "C" {

struct Status_ {
    // 0 for success.
    int32_t code;
    const char* message;
    int32_t reserved;
};

struct EventData_ {
    const char* type;
    int32_t scope;
    const char* appId;
    const char* extensionId;
    const char* data;
    // The remaining fields are the launcher's, and zero in an event that is being sent.
    int32_t statusCode;
    const char* statusMessage;
    // Not 0 when the launcher could not deliver the event.
    int32_t failed;
};

struct UpdateExtensionsData_ {
    // The entity tag of the update manifest that the check used.
    const char* eTag;
    int32_t statusCode;
    const char* statusMessage;
};

static_assert(sizeof(Status_) == 24 && offsetof(Status_, message) == 8);
static_assert(sizeof(EventData_) == 64 && offsetof(EventData_, appId) == 16 && offsetof(EventData_, failed) == 56);
static_assert(sizeof(UpdateExtensionsData_) == 24 && offsetof(UpdateExtensionsData_, statusMessage) == 16);

// Called on a thread of the launcher for each event of any application, this one included, and with a record that
// failed for events that could not be delivered: its status message says why, and its status code how many were lost.
// It must not throw, and gives the record back through FreeEventData.
using LauncherEventCallback = void (*)(void* context, EventData_* event);

void RegisterForEvents(const char* clientId, LauncherEventCallback callback, void* context, Status_* status);
void DispatchEvent(const char* clientId, const EventData_* event, Status_* status);

// May take long: call it on a worker thread.
void CheckForUpdates(const char* appName, const char* updateUrl, const char* eTag, UpdateExtensionsData_* result);

// On success the message of the status is the reference that the other calls take.
Status_ YDMConnect(const char* callerId, int32_t flag);
Status_ YDMDisconnect(const char* callerId, const char* reference);
// On success the message of the status lists the accounts.
Status_ YDMFetchAccounts(const char* callerId, const char* reference, const char* clientId);
// The token arrives later, as an event.
Status_ YDMFetchAccessToken(const char* callerId, const char* reference, const char* clientId, const char* clientSecret,
                            const char* userAccountGuid, const char* serviceAccountGuid, const char* scope);
Status_ YDMSetProxyCredentials(const char* callerId, const char* userName, const char* password);

void FreeStatusData(Status_* status);
void FreeEventData(EventData_* event);
void FreeUpdateExtensionsData(UpdateExtensionsData_* result);

// Ends every registration, at once: the hosts that read this process's events can still read those it sent. When it
// returns, the launcher's threads have ended and it may be unloaded. Not to be called from the event callback.
void Terminate2();

} // extern "C"
