#pragma once

#include "player/OrvlYOLEStage.h"

#include <QString>

namespace yole {

std::optional<QString> ReadTextFile(const QString& path);

// Asks the delegate to stream the file, and reads it directly when the delegate leaves that to the player.
std::optional<QString> RequestTextFile(OrvlYOLEStageDelegateProtocol& delegate, const QString& path);

} // namespace yole
