// Harbex finds, verifies and runs extensions inside a host application.
//
// Unless a function says otherwise:
// - [main thread] It is called on the thread that called HarbexSetup. The library has no loop of its own; its deferred
//   work runs while that thread iterates GLib's default main context, as Qt and GTK applications do.
// - Texts are zero-terminated UTF-8. What the host passes in stays the host's, and is only read during the call.
// - It answers HarbexErrorCode_internalError when the library is not set up, and HarbexErrorCode_invalidParam for a
//   NULL pointer. Failures are written to ~/Library/Logs/VORA/vora4-<appName>.log.
#pragma once

#include "HarbexErrors.h"
#include "HarbexEvent.h"
#include "HarbexExtension.h"
#include "HarbexHost.h"
#include "HarbexSkin.h"

// Starts the library. Before it returns, every suitable extension has been offered to RegisterExtension and the main
// menu handed to SetMenu; the library does not count as set up inside those calls. Only 1 means offline.
//
// A failure leaves the library shut down. That includes a second call without HarbexTerminate in between: it answers
// HarbexErrorCode_multipleSetupCallsNotAllowed AND SHUTS THE RUNNING LIBRARY DOWN.
// [main thread]
HARBEX_EXTERN HarbexErrorCode HarbexSetup(const HarbexHostData* hostData, const HarbexSkinInfo* skinInfo,
                                          int64_t isApplicationOffline);

// Unloads every extension, forgets every listener and drops undelivered events. HarbexSetup may then be called again.
// A process that ends without it has the library shut down as the thread that set it up exits, before any static
// object goes. The library may be unloaded after it; unloaded while set up, or once it has shown a window, it stays
// in the process until the exit.
// [main thread, but not from inside a callback of HarbexHostData]
HARBEX_EXTERN HarbexErrorCode HarbexTerminate(void);

// Works without set-up. A pointer that is NULL is skipped.
// [any thread]
HARBEX_EXTERN void HarbexGetVersion(unsigned long* major, unsigned long* minor, unsigned long* micro);

// Verifies an extension's signature and opens it. An id that is not registered gives HarbexErrorCode_internalError.
// [main thread]
HARBEX_EXTERN HarbexErrorCode HarbexLoadExtension(const char* extensionId);

// Closes an extension. An id that is not registered gives HarbexErrorCode_internalError.
// [main thread]
HARBEX_EXTERN HarbexErrorCode HarbexUnloadExtension(const char* extensionId);

// Passes on an `invoke` request that content made in one of the host's own players. The text stored in outResult is
// the library's, and valid until the next call of this function.
// [main thread]
HARBEX_EXTERN HarbexErrorCode HarbexExtensionCall(const char* extensionId, const char* inXMLCallString,
                                                  const char** outResult);

// Tells a loaded extension that an item of its flyout menu was chosen.
// [main thread]
HARBEX_EXTERN HarbexErrorCode HarbexMenuCall(const char* extensionId, const char* inMenuID);

// Reports that an extension has got or lost the focus, or that the host has gone offline or online or has a new skin.
// Only the changes of focus need an extensionId.
// [main thread]
HARBEX_EXTERN HarbexErrorCode HarbexNotifyStateChange(const char* extensionId, const HarbexStateChangeData* inEvent);

// The three event functions answer 0, or 1 for any failure.

// The context stays the host's and may be NULL. A listener that is added twice is called twice.
// [main thread]
HARBEX_EXTERN int HarbexAddEventListener(const char* eventType, HarbexEventListenerFn listener, void* context);

// Removes every registration of the listener with this context. An event that is being delivered still reaches it.
// [main thread]
HARBEX_EXTERN int HarbexRemoveEventListener(const char* eventType, HarbexEventListenerFn listener, void* context);

// Copies the event and returns; the listeners are called later, from the main loop.
// [main thread]
HARBEX_EXTERN int HarbexDispatchEvent(const HarbexEvent* event);

// Stores a list of the unfinished jobs that ends with NULL. The host gives it back through HarbexPurgeJobs. A failure
// may still store an empty list, so a host that sets *outJobs to NULL first gives back whatever it finds there.
// [main thread]
HARBEX_EXTERN HarbexErrorCode HarbexGetJobs(HarbexJob*** outJobs);

// Frees a list that HarbexGetJobs made, or does nothing for NULL. It needs the library to be set up still.
// [main thread]
HARBEX_EXTERN HarbexErrorCode HarbexPurgeJobs(HarbexJob** jobs);

// Registers the host's own pages as panels, in place of those of the previous list, and hands their items to SetMenu.
// The position may be NULL. Unusable items are skipped, and a list without any other gives
// HarbexErrorCode_unexpectedValue. While a previous panel is loaded, nothing changes and the answer is
// HarbexErrorCode_needToClosePreviousHtmlPanels.
// [main thread]
HARBEX_EXTERN HarbexErrorCode HarbexSetHtmlPanelList(const char* inMenuPosition, const HtmlPanelItem* list);

// The same for ZBN files, with HarbexErrorCode_needToClosePreviousShimrPanels.
// [main thread]
HARBEX_EXTERN HarbexErrorCode HarbexSetShimrPanelList(const char* inMenuPosition, const ShimrPanelItem* list);

enum {
    HarbexUrl_Failed = 0,     // An argument was NULL, or the file could not be delivered.
    HarbexUrl_NotHandled = 1, // The URL names no local file; the host serves it itself.
    HarbexUrl_Streamed = 2,
};

// Delivers the file that an app:// or file:// URL names to StreamWrite and ends with one CloseStream, all before it
// returns. The streamRef is only passed on. Answers one of the HarbexUrl_ values.
// [main thread]
HARBEX_EXTERN int HarbexRequestUrl(const char* url, void* streamRef);

#define HARBEX_DUMP_PATH_SIZE 4096

// Writes a report on the installation and copies the report's path into the host's buffer. A path that has to be cut
// gives HarbexErrorCode_unexpectedValue.
// [main thread]
HARBEX_EXTERN HarbexErrorCode HarbexDumpInstallationInfo(char buffer[HARBEX_DUMP_PATH_SIZE]);

// Hands a loaded player extension the answer to one of its asynchronous requests, later, from the main loop. The data
// may be NULL; it goes in as markup when it is well-formed XML and as text otherwise.
// [main thread]
HARBEX_EXTERN void HarbexDYIAsyncCallback(const char* extensionId, const char* token, const char* data);

// Says that the host no longer needs the service infrastructure. Harmless at any time.
// [main thread]
HARBEX_EXTERN void DeleteDYIInstance(void);

// The sign-in functions answer the status of the service-manager launcher, 0 for success, or one of these.
enum {
    HarbexYDM_InvalidParam = 2,
    HarbexYDM_Failed = 122, // Also when the library is not set up.
    HarbexYDM_Unknown = 65535,
};

// Called from the main loop. The text is the library's, and valid during the call.
typedef void (*HarbexYDMAccessTokenFn)(const char* answer);

// The text stored in outHarbexYDMRef is the library's, and valid until the next call of this function.
// [main thread]
HARBEX_EXTERN int HarbexYDMConnect(const char* inCallerID, const char** outHarbexYDMRef);

// [main thread]
HARBEX_EXTERN int HarbexYDMDisconnect(const char* inCallerID, const char* inHarbexYDMRef);

// The text stored in outAccounts is the library's, and valid until the next call of this function.
// [main thread]
HARBEX_EXTERN int HarbexYDMFetchAccounts(const char* inCallerID, const char* inHarbexYDMRef, const char* inClientID,
                                         const char** outAccounts);

// The token goes to inCallback later, which replaces the callback of any earlier call. The last two texts may be NULL.
// [main thread]
HARBEX_EXTERN int HarbexYDMFetchAccessToken(const char* inCallerID, const char* inHarbexYDMRef, const char* inClientID,
                                            const char* inClientSecret, const char* inUserAccountGUID,
                                            HarbexYDMAccessTokenFn inCallback, const char* inServiceAccountGUID,
                                            const char* inScope);

// [main thread]
HARBEX_EXTERN int HarbexYDMSetProxyCredentials(const char* inCallerID, const char* inProxyUserName,
                                               const char* inProxyPassword);
