/*
 * Looks up the player framework's functions by name and holds them as typed pointers, so that
 * callers use them like a linked library. Constructing a YoleFramework does all the lookups
 * through its member initialisers: Find returns a Symbol, whose conversion fetches the pointer and
 * records a miss. IsComplete has to be asked before the pointers are used, because a missing
 * function leaves its pointer null.
 */
#pragma once

#include "platform/Bundle.h"

#include <player/OrvlYOLEStage.h>
#include <player/Yole.h>

namespace vora::services::ui::yole {

// The functions of the player framework, which is not linked because it may be absent.
class YoleFramework {
    // Lives only while one member is initialised, so its reference to the framework is not kept
    // and the finished table can be copied.
    struct Symbol {
        YoleFramework& framework;
        const char* name;

        // The member being initialised settles Function. For Initialize, the target type
        // decltype(&YOLEInitialize) makes Function the type of YOLEInitialize, so the name is the
        // only thing to spell out.
        template <class Function>
        operator Function*() const
        {
            Function* function = framework.m_bundle.Find<Function>(name);
            // One miss makes the flag false for good, while the remaining lookups still run.
            framework.m_isComplete &= function != nullptr;
            return function;
        }
    };

    Symbol Find(const char* name) { return {*this, name}; }

    // This and m_isComplete must stay above the function pointers. Members are initialised in the
    // order of their declaration, and each lookup uses both.
    platform::Bundle m_bundle;
    bool m_isComplete = true;

public:
    explicit YoleFramework(platform::Bundle bundle) : m_bundle(std::move(bundle)) {}

    bool IsComplete() const { return m_isComplete; }

    // decltype takes just the declared type and never evaluates the name, so these lines need no
    // link to the library. Each function added here becomes a requirement: a framework without it
    // is turned down as a whole.
    decltype(&YOLEInitialize) Initialize = Find("YOLEInitialize");
    decltype(&YOLETerminate) Terminate = Find("YOLETerminate");
    decltype(&YOLEGetVersion) GetVersion = Find("YOLEGetVersion");
    decltype(&YOLEPlayerChangeAttributes) PlayerChangeAttributes = Find("YOLEPlayerChangeAttributes");
    decltype(&YOLEPlayerLoadComponent) PlayerLoadComponent = Find("YOLEPlayerLoadComponent");
    decltype(&YOLEPlayerCallExternalInterface) PlayerCallExternalInterface = Find("YOLEPlayerCallExternalInterface");
    decltype(&YOLEStreamWrite) StreamWrite = Find("YOLEStreamWrite");
    decltype(&YOLEStreamClose) StreamClose = Find("YOLEStreamClose");
    decltype(&YOLEAtomGetKind) AtomGetKind = Find("YOLEAtomGetKind");
    decltype(&YOLEAtomIsNull) AtomIsNull = Find("YOLEAtomIsNull");
    decltype(&YOLEAtomGetCanonical) AtomGetCanonical = Find("YOLEAtomGetCanonical");
    decltype(&YOLEAtomFromUTF8) AtomFromUTF8 = Find("YOLEAtomFromUTF8");
    decltype(&YOLEAtomFromDouble) AtomFromDouble = Find("YOLEAtomFromDouble");
    decltype(&YOLEAtomFromInt32) AtomFromInt32 = Find("YOLEAtomFromInt32");
    decltype(&YOLEAtomFromBool) AtomFromBool = Find("YOLEAtomFromBool");
    decltype(&YOLEAtomFromHostObject) AtomFromHostObject = Find("YOLEAtomFromHostObject");
    decltype(&YOLEAtomToUTF8) AtomToUTF8 = Find("YOLEAtomToUTF8");
    decltype(&YOLEAtomToDouble) AtomToDouble = Find("YOLEAtomToDouble");
    decltype(&YOLEAtomToInt32) AtomToInt32 = Find("YOLEAtomToInt32");
    decltype(&YOLEAtomToBool) AtomToBool = Find("YOLEAtomToBool");
    decltype(&YOLEAtomToHostObject) AtomToHostObject = Find("YOLEAtomToHostObject");
    decltype(&YOLEObjectCreate) ObjectCreate = Find("YOLEObjectCreate");
    decltype(&YOLEObjectPutProperty) ObjectPutProperty = Find("YOLEObjectPutProperty");
    decltype(&YOLEObjectGetProperty) ObjectGetProperty = Find("YOLEObjectGetProperty");
    decltype(&YOLEObjectInvokeMethod) ObjectInvokeMethod = Find("YOLEObjectInvokeMethod");
    decltype(&YOLEObjectGetClassObject) ObjectGetClassObject = Find("YOLEObjectGetClassObject");
    decltype(&YOLEObjectGetRoot) ObjectGetRoot = Find("YOLEObjectGetRoot");
    decltype(&YOLEPlayerRetrieveException) PlayerRetrieveException = Find("YOLEPlayerRetrieveException");
    decltype(&YOLEPlayerSetStandardException) PlayerSetStandardException = Find("YOLEPlayerSetStandardException");
    decltype(&YOLEPlayerAddPluginObjectModel) PlayerAddPluginObjectModel = Find("YOLEPlayerAddPluginObjectModel");
    decltype(&YOLEPlayerExtendObjectModel) PlayerExtendObjectModel = Find("YOLEPlayerExtendObjectModel");
    decltype(&YOLEPlayerDisconnectObjectModelExtension) PlayerDisconnectObjectModelExtension =
        Find("YOLEPlayerDisconnectObjectModelExtension");
    decltype(&YOLEStageCreate) StageCreate = Find("YOLEStageCreate");
};

// The framework that the host has loaded, else the installed one, else null.
const YoleFramework* FindYole();

// The same, for code that only runs for a player. Throws HarbexException when there is none.
const YoleFramework& Yole();

} // namespace vora::services::ui::yole
