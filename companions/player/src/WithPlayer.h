#pragma once

#include "Player.h"

namespace yole {

// The frame of a function that takes a player: it refuses one that has gone and missing arguments, and keeps the
// player alive while `work` runs.
template <class Work>
YOLEError WithPlayer(Opaque_YOLEPlayer* handle, bool hasArguments, Work work)
{
    const std::shared_ptr<Player> player = Player::Find(handle);
    return player && hasArguments ? YOLEError{work(*player)} : YOLEError{kYOLEInvalidParameter};
}

} // namespace yole
