#pragma once

#include <string>

namespace html_engine {

// Sends Qt's messages, and with them the page's console, to standard error. That is the host's, so only what the
// library's log level admits is written, and each line names the extension.
void StartLog(std::string extensionId, int level);

} // namespace html_engine
