#pragma once

#include <Harbex.h>

class QMainWindow;
class QMenu;

namespace sketch {

class Canvas;
struct Skin;

// Sets Harbex up. It fills `menu` with the installed extensions, and docks their panels in `window`.
HarbexErrorCode StartExtensions(QMainWindow& window, QMenu& menu, Canvas& canvas, const Skin& skin);
void StopExtensions();

// Opens every extension whose type of window is in the mask, and answers how many there are.
int OpenExtensions(unsigned windowTypes);

void ReportSkin(const Skin& skin);

} // namespace sketch
