#pragma once

#include "core/IService.h"

namespace vora::services::harbex {

// Sign-in for the host. Each call answers the status of the launcher, 0 for success, and throws HarbexException when
// a required argument is null or the launcher cannot be called. A text that is handed out lasts until the next call
// of the same operation.
class IYDMService : public core::IService {
public:
    static inline IKZString* const ID = "vora.services.harbex.IYDMService"_kz;

    using TokenCallback = void (*)(const char* answer);

    // Autoreleased.
    static IYDMService* Service();

    // The reference is empty after a failure.
    virtual int Connect(const char* inCallerID, const char** outHarbexYDMRef) = 0;
    virtual int Disconnect(const char* inCallerID, const char* inHarbexYDMRef) = 0;
    virtual int FetchAccounts(const char* inCallerID, const char* inHarbexYDMRef, const char* inClientID,
                              const char** outAccounts) = 0;
    // Tokens arrive later on the main thread, at the callback of the latest request. The last two texts may be null.
    virtual int FetchAccessToken(const char* inCallerID, const char* inHarbexYDMRef, const char* inClientID,
                                 const char* inClientSecret, const char* inUserAccountGUID, TokenCallback inCallback,
                                 const char* inServiceAccountGUID, const char* inScope) = 0;
    virtual int SetProxyCredentials(const char* inCallerID, const char* inProxyUserName,
                                    const char* inProxyPassword) = 0;
};

} // namespace vora::services::harbex
