#pragma once

namespace html_engine {

// Sets Qt and Chromium up to draw off screen, whatever the host's environment asks of them. Call it before the
// application object is made and before any thread starts.
void PrepareEnvironment();

} // namespace html_engine
