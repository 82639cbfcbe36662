#pragma once

namespace platform {

// The user interface belongs to the main thread, and so does everything that this layer offers of it.

// Makes sure that windows can be shown: uses the host's application object, or makes one that lasts as long as the
// process. False when there is no display.
[[nodiscard]] bool EnsureApplication();

// Whether the left mouse button was down at the latest input event.
bool IsLeftMouseButtonDown();

} // namespace platform
