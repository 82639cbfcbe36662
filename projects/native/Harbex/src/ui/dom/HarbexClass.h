#pragma once

#include "core/IService.h"

struct Opaque_YOLEPlayer;

namespace vora::dom {

// Gives a player's script the class `Harbex` of the model "com.orvel.qex.dom". The context is not retained.
void connect(Opaque_YOLEPlayer* player, IServiceContext* context);
// A player without the model is left alone.
void disconnect(Opaque_YOLEPlayer* player);

} // namespace vora::dom
