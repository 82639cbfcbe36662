#pragma once

#include "core/Foundation.h"

#include <string>

namespace vora {

// Sends the global log to the host's file in the user's log folder, which is made when the first line passes the
// level. A process has one such file, named by the first call. The name may be null.
void StartLogging(const char* appName);

void SetLogLevel(IKZLog::Level level);

// Appends the local time, as in "31.12.2026 23:59:59".
void GetLogTimestamp(std::string& text);

} // namespace vora
