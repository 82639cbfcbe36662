#pragma once

#include "panels/Quib.h"

// A stand-in for the panel framework, under its name, for what the real one never shows: there, a dock and its one tab
// pane take their mode from the same flag. Each palette sits in a tab group, in a tab pane, in a dock of its own, and
// is open but out of sight. Only the calls that a panel window makes on its way to those modes and at the end of a
// layout are here; the library reads the missing ones as failing. Link the target quib_fixture in place of the
// framework.
namespace test::quib {

// Makes `widget`, a QWidget as every palette is, the palette of a dock of its own, with both modes expanded.
void AddPalette(void* widget);
void SetModes(void* palette, int32_t tabPaneMode, int32_t dockMode);

// Calls the handlers of the workspace's event "pclw".
void EndLayout();

} // namespace test::quib
