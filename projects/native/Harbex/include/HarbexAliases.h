// Short names for five functions of Harbex.h, with the same threads, owners and results. They have a header of their
// own because a host may well use such names itself.
#pragma once

#include "Harbex.h"

HARBEX_EXTERN HarbexErrorCode LoadExtension(const char* extensionId);
HARBEX_EXTERN HarbexErrorCode UnloadExtension(const char* extensionId);
HARBEX_EXTERN int AddEventListener(const char* eventType, HarbexEventListenerFn listener, void* context);
HARBEX_EXTERN int RemoveEventListener(const char* eventType, HarbexEventListenerFn listener, void* context);
HARBEX_EXTERN int DispatchEvent(const HarbexEvent* event);
