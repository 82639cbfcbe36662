#pragma once

#include <QMainWindow>

namespace sketch {

// Opens every extension, saves a picture of the screen and ends the main loop: with 1 if one of them does not appear.
void TakeScreenshotAndQuit(QMainWindow& window, const QString& path);

} // namespace sketch
