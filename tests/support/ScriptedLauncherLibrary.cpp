// The launcher's functions, each passed on to the ScriptedLauncher of the program that loads them.
#include "support/ScriptedLauncher.h"

namespace {

// Without a launcher this answers a zero status with no message, so the library can still be
// unloaded after the ScriptedLauncher has gone. Each argument becomes a std::string and must not
// be null.
Status_ Call(const char* function, const test::LauncherScript::Texts& arguments = {})
{
    test::LauncherScript* launcher = CurrentScriptedLauncher();
    return launcher ? launcher->Call(function, arguments) : Status_{};
}

// Runs when the library is unloaded or the process exits, which is how "Unload" gets among the
// recorded calls.
[[gnu::destructor]] void OnUnload()
{
    Call("Unload");
}

} // namespace

void RegisterForEvents(const char* clientId, LauncherEventCallback callback, void* context, Status_* status)
{
    *status = Call(__func__, {clientId});
    // A script that answers another code prevents the registration, and Emit then finds no
    // callback.
    if (status->code == 0)
        CurrentScriptedLauncher()->SetCallback(callback, context);
}

void DispatchEvent(const char* clientId, const EventData_* event, Status_* status)
{
    *status = Call(
        __func__, {clientId, event->type, std::to_string(event->scope), event->appId, event->extensionId, event->data});
    // The event comes back on another thread, and its callback has returned before this function
    // does.
    if (status->code == 0)
        CurrentScriptedLauncher()->Deliver(*event);
}

// The one text of an answer lands in one of two fields: code 0 with "abc" gives the entity tag
// "abc", while code 5 with "offline" gives status 5 and the message "offline".
void CheckForUpdates(const char* appName, const char* updateUrl, const char* eTag, UpdateExtensionsData_* result)
{
    // A check that succeeds answers an entity tag, one that fails says why.
    const Status_ answer = Call(__func__, {appName, updateUrl, eTag});
    *result = answer.code == 0 ? UpdateExtensionsData_{answer.message, 0, nullptr}
                               : UpdateExtensionsData_{nullptr, answer.code, answer.message};
}

Status_ YDMConnect(const char* callerId, int32_t flag)
{
    return Call(__func__, {callerId, std::to_string(flag)});
}

Status_ YDMDisconnect(const char* callerId, const char* reference)
{
    return Call(__func__, {callerId, reference});
}

Status_ YDMFetchAccounts(const char* callerId, const char* reference, const char* clientId)
{
    return Call(__func__, {callerId, reference, clientId});
}

Status_ YDMFetchAccessToken(const char* callerId, const char* reference, const char* clientId, const char* clientSecret,
                            const char* userAccountGuid, const char* serviceAccountGuid, const char* scope)
{
    return Call(__func__, {callerId, reference, clientId, clientSecret, userAccountGuid, serviceAccountGuid, scope});
}

Status_ YDMSetProxyCredentials(const char* callerId, const char* userName, const char* password)
{
    return Call(__func__, {callerId, userName, password});
}

void FreeStatusData(Status_* status)
{
    CurrentScriptedLauncher()->Free(status->message);
}

void FreeEventData(EventData_* event)
{
    // The type is the only text copied for the record, so it alone is freed here.
    CurrentScriptedLauncher()->Free(event->type);
    delete event;
}

void FreeUpdateExtensionsData(UpdateExtensionsData_* result)
{
    // At most one of these two is set, and Free ignores null in its count, so a result counts
    // once.
    CurrentScriptedLauncher()->Free(result->eTag);
    CurrentScriptedLauncher()->Free(result->statusMessage);
}

void Terminate2()
{
    // The callback goes first, so a script for "Terminate2" already runs with no callback
    // registered.
    CurrentScriptedLauncher()->SetCallback(nullptr, nullptr);
    Call(__func__);
}
