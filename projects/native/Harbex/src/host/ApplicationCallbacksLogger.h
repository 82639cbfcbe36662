#pragma once

#include "host/IApplicationCallbacks.h"

namespace vora::services::host {

// Passes every call on to `inner`, and writes the call and its result to the log.
KZRef<IApplicationCallbacks> CreateApplicationCallbacksLogger(KZRef<IApplicationCallbacks> inner);

} // namespace vora::services::host
