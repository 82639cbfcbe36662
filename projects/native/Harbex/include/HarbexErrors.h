// Results, and the texts that go with them.
#pragma once

#include "HarbexBase.h"

// The log calls the codes that are marked "unnamed" HarbexErrorCode_unknown.
HARBEX_ENUM(HarbexErrorCode){
    HarbexErrorCode_success = 0,
    HarbexErrorCode_registerExtCallbackNotFound = 1,
    HarbexErrorCode_extensionEventCallbackNotFound = 2,
    HarbexErrorCode_setMenuCallbackNotFound = 3,
    HarbexErrorCode_allocateEvalScriptEngineCallbackNotFound = 4,
    HarbexErrorCode_disposeEvalScriptEngineCallbackNotFound = 5,
    HarbexErrorCode_evalScriptCallbackNotFound = 6,
    HarbexErrorCode_requestStateChangeCallbackNotFound = 7,
    HarbexErrorCode_requestLoadExtensionCallbackNotFound = 8,
    HarbexErrorCode_evalScriptCallbackFailed = 9,
    HarbexErrorCode_allocatePlayerCallbackNotFound = 11, // unnamed
    HarbexErrorCode_disposePlayerCallbackNotFound = 12,  // unnamed
    HarbexErrorCode_streamWriteCallbackNotFound = 13,
    HarbexErrorCode_streamCloseCallbackNotFound = 14,
    HarbexErrorCode_updateMenuItemCallbackNotFound = 15,
    HarbexErrorCode_getHostCapabilitiesCallbackNotFound = 16,
    HarbexErrorCode_getPanelCallbackNotFound = 17,        // unnamed
    HarbexErrorCode_engineAllocatedCallbackNotFound = 18, // unnamed
    HarbexErrorCode_engineDisposedCallbackNotFound = 19,  // unnamed
    HarbexErrorCode_extensionRegistrationFailed = 20,
    HarbexErrorCode_multipleSetupCallsNotAllowed = 21,
    HarbexErrorCode_extensionNotFound = 22,
    HarbexErrorCode_extensionMenuCreationFailed = 23,
    HarbexErrorCode_invalidParam = 24,
    HarbexErrorCode_unexpectedValue = 25,
    HarbexErrorCode_scriptFileLoadFailure = 26,
    HarbexErrorCode_engineAllocationFailure = 27,
    HarbexErrorCode_extensionNotLoaded = 28,
    HarbexErrorCode_invalidApplicationName = 29,
    HarbexErrorCode_noExtensionFound = 30,
    HarbexErrorCode_invalidManifestFile = 31,
    HarbexErrorCode_stageManagerNotFound = 32, // unnamed
    HarbexErrorCode_modalDialogCantInvokeAnotherWindow = 33,
    HarbexErrorCode_cantInvokeAnOpenExtension = 34,
    HarbexErrorCode_engineUsedForMultipleIDs = 35,
    HarbexErrorCode_engineRefcountIncreased = 36,
    HarbexErrorCode_engineRefcountDecreased = 37,
    HarbexErrorCode_internalError = 38,
    HarbexErrorCode_systemError = 39,
    HarbexErrorCode_unknown = 40,
    HarbexErrorCode_PlayerAllocationFailed = 41,
    HarbexErrorCode_needToClosePreviousShimrPanels = 42,
    HarbexErrorCode_reservedForHost = 43,             // unnamed
    HarbexErrorCode_addIncludePathFailed = 44,        // unnamed
    HarbexErrorCode_removeIncludePathFailed = 45,     // unnamed
    HarbexErrorCode_incompatibleHostDataVersion = 46, // unnamed
    HarbexErrorCode_unregisterExtCallbackNotFound = 47,
    HarbexErrorCode_addIncludePathCallbackNotFound = 48,    // unnamed
    HarbexErrorCode_removeIncludePathCallbackNotFound = 49, // unnamed
    HarbexErrorCode_accessDenied = 50,                      // unnamed
    HarbexErrorCode_invalidSignature = 51,
    HarbexErrorCode_needToClosePreviousHtmlPanels = 52,
};

// How a request to the host, or from an extension, ended.
HARBEX_ENUM(HarbexRequestResult){
    HarbexRequestPosted = 0,
    HarbexRequestComplete = 1,
    HarbexRequestFailed = 2,
    HarbexRequestDenied = 3,
    HarbexRequestResult_lastValue = 0x7fffffff,
};

// The answers of HarbexExtensionCall that carry nothing but a HarbexRequestResult.
HARBEX_EXTERN const char* const HAR_BEX_PANEL_CALL_REQUEST_POSTED;
HARBEX_EXTERN const char* const HAR_BEX_PANEL_CALL_REQUEST_COMPLETE;
HARBEX_EXTERN const char* const HAR_BEX_PANEL_CALL_REQUEST_FAILED;
HARBEX_EXTERN const char* const HAR_BEX_PANEL_CALL_REQUEST_DENIED;
HARBEX_EXTERN const char* const HAR_BEX_PANEL_CALL_REQUEST_RESULT_UNKNOWN;

// The first parameter of every extension call.
HARBEX_EXTERN const char* const VERSION2;

// The messages that the log gives with a failure.
HARBEX_EXTERN const char* const kExcpUnknownException;
HARBEX_EXTERN const char* const kErrInvalidInputParams;
HARBEX_EXTERN const char* const kErrLoadandParseXMLFile;
HARBEX_EXTERN const char* const kErrInvalidApplicationName;
HARBEX_EXTERN const char* const kErrNoExtensionFound;
HARBEX_EXTERN const char* const kErrInvalidPlayerVersion;
HARBEX_EXTERN const char* const kErrUnexpectedValue;
HARBEX_EXTERN const char* const kErrInvalidHarbexCallbacks;
HARBEX_EXTERN const char* const kErrInvalidExtensionID;
HARBEX_EXTERN const char* const kErrInvalidAppServicesInstance;
HARBEX_EXTERN const char* const kErrHousingPluginPanelEventFailed;
HARBEX_EXTERN const char* const kErrExtensionNotFound;
HARBEX_EXTERN const char* const kErrExtensionNotLoaded;
HARBEX_EXTERN const char* const kMsgSetupCalledAgain;
HARBEX_EXTERN const char* const kMsgHarbexUninitialized;
HARBEX_EXTERN const char* const kMsgHarbexSetMenuCallback;
HARBEX_EXTERN const char* const kMsgUnableToIntializeDYIServiceMgrInstance;
HARBEX_EXTERN const char* const kMsgUnableToInitializeYDMServiceInstance;
