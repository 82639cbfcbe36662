#pragma once

#include "host/IApplicationCallbacks.h"

namespace vora::stagemanager {

// Owns a player of the host's, with the library's object model connected to it.
class YolePlayerWrapper {
public:
    // Throws HarbexException when the host gives no player.
    YolePlayerWrapper(IServiceContext* context, PlayerOptions options);
    ~YolePlayerWrapper();
    YolePlayerWrapper(const YolePlayerWrapper&) = delete;
    YolePlayerWrapper& operator=(const YolePlayerWrapper&) = delete;

    HarbexErrorCode LoadComponent(IKZString* folder);
    // Leaves `answer` alone unless the player gives one, which then lasts until the next call on any player.
    HarbexErrorCode CallExternalInterface(IKZString* request, const char*& answer);

private:
    KZRef<services::host::IApplicationCallbacks> m_callbacks;
    Opaque_YOLEPlayer* m_player = nullptr;
};

} // namespace vora::stagemanager
