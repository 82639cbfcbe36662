#include "HarbexErrors.h"
#include "HarbexExtension.h"

#define STATUS_ANSWER(name) "<object><property id=\"status\"><string>" name "</string></property></object>"

const char* const HAR_BEX_PANEL_CALL_REQUEST_POSTED = STATUS_ANSWER("HarbexRequestPosted");
const char* const HAR_BEX_PANEL_CALL_REQUEST_COMPLETE = STATUS_ANSWER("HarbexRequestComplete");
const char* const HAR_BEX_PANEL_CALL_REQUEST_FAILED = STATUS_ANSWER("HarbexRequestFailed");
const char* const HAR_BEX_PANEL_CALL_REQUEST_DENIED = STATUS_ANSWER("HarbexRequestDenied");
const char* const HAR_BEX_PANEL_CALL_REQUEST_RESULT_UNKNOWN = STATUS_ANSWER("HarbexRequestResultUnknown");

const char* const VERSION2 = "Version 2.0";

const char* const HarbexWindowTypeStrPanel = "Panel";
const char* const HarbexWindowTypeStrModalDialog = "ModalDialog";
const char* const HarbexWindowTypeStrModeless = "Modeless";
const char* const HarbexWindowTypeStrTooltip = "Tooltip";
const char* const HarbexWindowTypeStrCustom = "Custom";

const char* const kExcpUnknownException = "Unknown Exception occured";
const char* const kErrInvalidInputParams = "Invalid Input Params";
const char* const kErrLoadandParseXMLFile = "Load and parse manifest file failed";
const char* const kErrInvalidApplicationName = "Host Application Name not known in manifest";
const char* const kErrNoExtensionFound = "No extension found for this host application";
const char* const kErrInvalidPlayerVersion = "Extension requires higher player version than host provides";
const char* const kErrUnexpectedValue = "Unexpected param Value Encountered";
const char* const kErrInvalidHarbexCallbacks = "HarbexSetup must be called first";
const char* const kErrInvalidExtensionID = "ExtensionId passed is not valid";
const char* const kErrInvalidAppServicesInstance = "Couldn't create a valid AppService Instance";
const char* const kErrHousingPluginPanelEventFailed = "Housing Plugin Failed to send Panel Event to the Extension";
const char* const kMsgSetupCalledAgain = "HarbexSetup called again without calling HarbexTerminate";
const char* const kMsgHarbexUninitialized = "HarbexSetup must be called first";
const char* const kMsgHarbexSetMenuCallback = "HarbexSetMenu callback function not found";
const char* const kMsgUnableToIntializeDYIServiceMgrInstance = "Unable to Intialize DYI Service Manager Instance";
const char* const kMsgUnableToInitializeYDMServiceInstance = "Unable to Initialize YDM Service Instance";
const char* const kErrExtensionNotFound = "Extension not found";
const char* const kErrExtensionNotLoaded = "Extension not loaded";
