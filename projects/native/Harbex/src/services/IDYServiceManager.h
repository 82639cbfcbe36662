#pragma once

#include "core/IService.h"
#include "services/IServiceManagerAPI.h"

namespace vora::services::dyi {

class ICheckForUpdatesListener : public IKZType {
public:
    // Called on the main thread, and only while the service that made the check is active.
    virtual void OnCheckForUpdates(IKZString* serviceId, IKZString* asyncToken,
                                   const servicemgr::api::UpdateExtensionsData& result) = 0;
};

// The way to the launcher: events between applications, update checks and sign-in. Activation fails when no launcher
// is installed. Whatever keeps a call from reaching it is thrown as a HarbexException.
class IDYServiceManager : public core::IService {
public:
    static inline IKZString* const ID = "vora.internal.IDYServiceManager"_kz;

    static KZRef<IDYServiceManager> Create();

    // The sign-in calls answer the status of the launcher, 0 for success. Texts that they give back are appended.
    virtual int YDMConnect(IKZString* callerId, IKZMutableString* reference) = 0;
    virtual int YDMDisconnect(IKZString* callerId, IKZString* reference) = 0;
    // The last three texts may be null.
    virtual int YDMFetchAccessToken(IKZString* callerId, IKZString* reference, IKZString* clientId,
                                    IKZString* clientSecret, IKZString* userAccountGuid, IKZString* serviceAccountGuid,
                                    IKZString* scope) = 0;
    virtual int YDMFetchAccounts(IKZString* callerId, IKZString* reference, IKZString* clientId,
                                 IKZMutableString* accounts) = 0;
    virtual int YDMSetProxyCredentials(IKZString* callerId, IKZString* userName, IKZString* password) = 0;

    // The listener must last until the launcher is terminated.
    virtual void RegisterForEvents(servicemgr::api::IEventDataListener* listener) = 0;
    virtual void DispatchEvent(const event::Event* event) = 0;

    // Checks on a worker thread, and answers the token that the listener will be called with. The listener hears
    // nothing of a check that fails.
    virtual IKZString* CheckForUpdates(IKZString* appName, IKZString* updateUrl, IKZString* eTag,
                                       ICheckForUpdatesListener* listener) = 0;

    // Closes the launcher. The next call opens it again.
    virtual void Terminate() = 0;
    // For the worker thread of a call that has ended.
    virtual void UnregisterAsyncCall(IKZThread* thread) = 0;

    // Left from the calls of earlier runtimes: the first has nothing to do, the others throw.
    virtual void DeleteDYIInstance() = 0;
    virtual void Invoke() = 0;
    virtual void InvokeAsync() = 0;
};

} // namespace vora::services::dyi
