#pragma once

#include <Harbex.h>

class QMainWindow;

namespace sketch {

void DockPalettesIn(QMainWindow& window);

// The callback that gives a panel its palette.
HarbexErrorCode GetPanel(const char* extensionId, void** panelView, HarbexHtmlViewCallbacks* callbacks);

} // namespace sketch
