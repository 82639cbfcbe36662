#include "core/EnumNames.h"

#include <cstring>

namespace vora {

namespace {

template <class Enum>
struct Named {
    Enum value;
    const char* name;
};

// clang-format off
#define NAMED(value) {value, #value}

constexpr Named<HarbexErrorCode> kErrorCodes[] = {
    NAMED(HarbexErrorCode_success),
    NAMED(HarbexErrorCode_registerExtCallbackNotFound),
    NAMED(HarbexErrorCode_extensionEventCallbackNotFound),
    NAMED(HarbexErrorCode_setMenuCallbackNotFound),
    NAMED(HarbexErrorCode_allocateEvalScriptEngineCallbackNotFound),
    NAMED(HarbexErrorCode_disposeEvalScriptEngineCallbackNotFound),
    NAMED(HarbexErrorCode_evalScriptCallbackNotFound),
    NAMED(HarbexErrorCode_requestStateChangeCallbackNotFound),
    NAMED(HarbexErrorCode_requestLoadExtensionCallbackNotFound),
    NAMED(HarbexErrorCode_evalScriptCallbackFailed),
    NAMED(HarbexErrorCode_streamWriteCallbackNotFound),
    NAMED(HarbexErrorCode_streamCloseCallbackNotFound),
    NAMED(HarbexErrorCode_updateMenuItemCallbackNotFound),
    NAMED(HarbexErrorCode_getHostCapabilitiesCallbackNotFound),
    NAMED(HarbexErrorCode_extensionRegistrationFailed),
    NAMED(HarbexErrorCode_multipleSetupCallsNotAllowed),
    NAMED(HarbexErrorCode_extensionNotFound),
    NAMED(HarbexErrorCode_extensionMenuCreationFailed),
    NAMED(HarbexErrorCode_invalidParam),
    NAMED(HarbexErrorCode_unexpectedValue),
    NAMED(HarbexErrorCode_scriptFileLoadFailure),
    NAMED(HarbexErrorCode_engineAllocationFailure),
    NAMED(HarbexErrorCode_extensionNotLoaded),
    NAMED(HarbexErrorCode_invalidApplicationName),
    NAMED(HarbexErrorCode_noExtensionFound),
    NAMED(HarbexErrorCode_invalidManifestFile),
    NAMED(HarbexErrorCode_modalDialogCantInvokeAnotherWindow),
    NAMED(HarbexErrorCode_cantInvokeAnOpenExtension),
    NAMED(HarbexErrorCode_engineUsedForMultipleIDs),
    NAMED(HarbexErrorCode_engineRefcountIncreased),
    NAMED(HarbexErrorCode_engineRefcountDecreased),
    NAMED(HarbexErrorCode_internalError),
    NAMED(HarbexErrorCode_systemError),
    NAMED(HarbexErrorCode_unknown),
    NAMED(HarbexErrorCode_PlayerAllocationFailed),
    NAMED(HarbexErrorCode_needToClosePreviousShimrPanels),
    NAMED(HarbexErrorCode_unregisterExtCallbackNotFound),
    NAMED(HarbexErrorCode_invalidSignature),
    NAMED(HarbexErrorCode_needToClosePreviousHtmlPanels),
};
constexpr Named<HarbexRequestResult> kRequestResults[] = {
    NAMED(HarbexRequestPosted), NAMED(HarbexRequestComplete), NAMED(HarbexRequestFailed), NAMED(HarbexRequestDenied),
};
constexpr Named<HarbexStateChangeType> kStateChanges[] = {
    NAMED(HarbexGetFocus), NAMED(HarbexLoseFocus), NAMED(HarbexGoOffline), NAMED(HarbexGoOnline), NAMED(HarbexReskin),
};
constexpr Named<HarbexColorType> kColorTypes[] = {
    NAMED(HarbexColorType_None), NAMED(HarbexColorType_RGB), NAMED(HarbexColorType_Gradient),
};
constexpr Named<HarbexAntialiasLevel> kAntialiasLevels[] = {
    NAMED(HarbexAntialiasLevel_None), NAMED(HarbexAntialiasLevel_Medium), NAMED(HarbexAntialiasLevel_High),
};
constexpr Named<HarbexGradientType> kGradientTypes[] = {NAMED(HarbexGradientType_Linear)};
const Named<HarbexWindowType> kWindowTypes[] = {
    {HarbexWindowType_Panel, HarbexWindowTypeStrPanel},
    {HarbexWindowType_ModalDialog, HarbexWindowTypeStrModalDialog},
    {HarbexWindowType_Modeless, HarbexWindowTypeStrModeless},
    {HarbexWindowType_Tooltip, HarbexWindowTypeStrTooltip},
    {HarbexWindowType_Custom, HarbexWindowTypeStrCustom},
};
// clang-format on

template <class Enum, size_t Size>
const char* NameOf(Enum value, const Named<Enum> (&table)[Size], const char* fallback)
{
    for (const auto& entry : table) {
        if (entry.value == value)
            return entry.name;
    }
    return fallback;
}

template <class Enum, size_t Size>
Enum ValueOf(const char* name, const Named<Enum> (&table)[Size], Enum fallback)
{
    for (const auto& entry : table) {
        if (name && std::strcmp(entry.name, name) == 0)
            return entry.value;
    }
    return fallback;
}

} // namespace

std::string GetErrorCodeStr(HarbexErrorCode code)
{
    return NameOf(code, kErrorCodes, "HarbexErrorCode_unknown");
}

std::string GetWindowTypeStr(HarbexWindowType type)
{
    return NameOf(type, kWindowTypes, "HarbexWindowType_lastValue");
}

std::string GetPanelStateStr(HarbexStateChangeType kind)
{
    return NameOf(kind, kStateChanges, "HarbexStateChange_lastValue");
}

std::string GetColorTypeStr(HarbexColorType type)
{
    return NameOf(type, kColorTypes, "HarbexColorType_lastValue");
}

std::string GetAntialiasLevelStr(HarbexAntialiasLevel level)
{
    return NameOf(level, kAntialiasLevels, "HarbexAntialiasLevel_lastValue");
}

std::string GetGradientTypeStr(HarbexGradientType type)
{
    return NameOf(type, kGradientTypes, "HarbexGradientType_lastValue");
}

std::string GetRequestResultName(HarbexRequestResult result)
{
    return NameOf(result, kRequestResults, "HarbexRequestResultUnknown");
}

const char* GetRequestResultStr(HarbexRequestResult result)
{
    switch (result) {
    case HarbexRequestPosted:
        return HAR_BEX_PANEL_CALL_REQUEST_POSTED;
    case HarbexRequestComplete:
        return HAR_BEX_PANEL_CALL_REQUEST_COMPLETE;
    case HarbexRequestFailed:
        return HAR_BEX_PANEL_CALL_REQUEST_FAILED;
    case HarbexRequestDenied:
        return HAR_BEX_PANEL_CALL_REQUEST_DENIED;
    default:
        return HAR_BEX_PANEL_CALL_REQUEST_RESULT_UNKNOWN;
    }
}

HarbexErrorCode GetErrorCode(const char* name)
{
    return ValueOf(name, kErrorCodes, HarbexErrorCode_unknown);
}

HarbexRequestResult GetRequestResult(const char* name)
{
    return ValueOf(name, kRequestResults, HarbexRequestResult_lastValue);
}

HarbexWindowType GetWindowType(const char* name)
{
    return ValueOf(name, kWindowTypes, HarbexWindowType_lastValue);
}

HarbexWindowType MapManifestWindowStrToWinType(const char* name)
{
    return GetWindowType(name);
}

HarbexStateChangeType GetPanelState(const char* name)
{
    return ValueOf(name, kStateChanges, HarbexStateChange_lastValue);
}

HarbexColorType GetColorType(const char* name)
{
    return ValueOf(name, kColorTypes, HarbexColorType_lastValue);
}

HarbexAntialiasLevel GetAntialiasLevel(const char* name)
{
    return ValueOf(name, kAntialiasLevels, HarbexAntialiasLevel_lastValue);
}

HarbexGradientType GetGradientType(const char* name)
{
    return ValueOf(name, kGradientTypes, HarbexGradientType_lastValue);
}

} // namespace vora
