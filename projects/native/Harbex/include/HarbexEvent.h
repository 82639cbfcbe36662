// Events, which hosts and extensions send to each other.
#pragma once

#include "HarbexBase.h"

HARBEX_ENUM(HarbexEventScope){
    HarbexEventScope_Global = 0,      // Every application of this user, the sending one included.
    HarbexEventScope_Application = 1, // This application only.
};

// A host that sends one may leave every text but the type NULL; listeners then find it empty. An extension's
// dispatchEvent must also give the application id and the extension id.
typedef struct HarbexEvent {
    const char* type;
    HarbexEventScope scope;
    const char* appId;
    const char* extensionId;
    const char* data;
} HarbexEvent;

// Called from the main loop. The event and its texts are the library's, and valid during the call.
typedef void (*HarbexEventListenerFn)(const HarbexEvent* event, void* context);

HARBEX_PIN_SIZE(HarbexEvent, 40);
HARBEX_PIN(HarbexEvent, scope, 8);
HARBEX_PIN(HarbexEvent, appId, 16);
HARBEX_PIN(HarbexEvent, extensionId, 24);
HARBEX_PIN(HarbexEvent, data, 32);
