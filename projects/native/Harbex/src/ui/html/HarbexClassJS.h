#pragma once

#include "core/IService.h"
#include "event/Event.h"
#include "services/IPreferencesService.h"

namespace vora::dom {

// The host API of HTML extensions. Texts are autoreleased and mostly JSON. A function that runs a command never
// throws: it logs the failure and answers an error's code or, in place of a text, the name of that code.
// Main thread only.
class HarbexClassJS {
public:
    // What evalScript answers for a script that failed.
    static constexpr const char* kEvalScriptError = "EvalScript error.";

    // The one instance, bound to `context`: the library may have been set up anew since the last call.
    static HarbexClassJS* getInstance(IServiceContext* context);

    // The event as JSON, with the decoded token as its data. Throws when the event's data is not XML.
    static IKZString* processFetchAccessTokenEvent(const event::Event& event);

    int getSkelwinOptInState() const;
    IKZString* getSkelwinEnvironment() const;

    IKZString* ydmConnect(IKZString* callerId) const;
    int ydmDisconnect(IKZString* callerId, IKZString* reference) const;
    IKZString* ydmFetchAccounts(IKZString* callerId, IKZString* reference, IKZString* clientId) const;
    // The token arrives later, as an event.
    int ydmFetchAccessToken(IKZString* callerId, IKZString* reference, IKZString* clientId, IKZString* clientSecret,
                            IKZString* userAccountGuid, IKZString* serviceAccountGuid, IKZString* scope) const;
    int ydmSetProxyCredentials(IKZString* callerId, IKZString* userName, IKZString* password) const;

    IKZString* dumpInstallationInfo() const;
    IKZString* initResourceBundle(IKZString* callerId) const;
    IKZString* getLocalizedValues(IKZString* callerId) const;
    // The filter is a JSON array of ids. An empty array, or the empty text, asks for all extensions.
    IKZString* getExtensions(IKZString* filter) const;
    IKZString* getHostCapabilities(IKZString* callerId) const;
    IKZString* getHostEnvironment(IKZString* callerId) const;
    IKZString* getSystemPath(IKZString* callerId, IKZString* keyword) const;
    IKZString* getNetworkPreferences(IKZString* callerId) const;
    IKZString* checkLoadingQueue(IKZString* stageManagerId) const;

    int requestOpenExtension(IKZString* callerId, IKZString* targetId, IKZString* startupParams) const;
    IKZString* evalScript(IKZString* callerId, IKZString* script, IKZString* internalId) const;
    int dispatchEvent(IKZString* type, IKZString* scope, IKZString* appId, IKZString* extensionId,
                      IKZString* data) const;

private:
    HarbexClassJS() = default;

    IServiceContext* m_context = nullptr;
    services::harbex::IPreferencesService* m_preferences = nullptr;
};

} // namespace vora::dom
