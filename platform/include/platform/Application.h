#pragma once

#include "platform/ViewRef.h"

namespace platform {

// The user interface belongs to the main thread, and so does everything that this layer offers of it.

// Makes sure that windows can be shown: uses the host's application object, or makes one that lasts as long as the
// process. False when there is no display.
[[nodiscard]] bool EnsureApplication();

// Whether windows could be shown, without making anything for them: there is an application object, or a display
// answers.
bool HasDisplay();

// Whether the left mouse button was down at the latest input event.
bool IsLeftMouseButtonDown();

// Whether the latest input event, which is the one being handled while its handlers run, pressed the left mouse
// button. False while the button is only held, as in a drag.
bool IsHandlingLeftMouseDown();

// Hides a view and deletes it on a later pass of the main loop, once no DisposalGuard is alive. The toolkit's own
// deferred deletion would never happen in a host that runs the main loop without it. A view that outlasts the host's
// application object is kept as it is.
void DisposeView(ViewHandle view);

// Held while an event handler calls out. What it calls may dispose of the very view that has the event and then run a
// nested loop, while the toolkit still needs that view further up the stack.
class DisposalGuard {
public:
    DisposalGuard();
    ~DisposalGuard();
    DisposalGuard(const DisposalGuard&) = delete;
    DisposalGuard& operator=(const DisposalGuard&) = delete;
};

} // namespace platform
