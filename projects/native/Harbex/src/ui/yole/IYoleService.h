#pragma once

#include "HarbexHost.h"
#include "core/IService.h"

struct Opaque_YOLEStream;

namespace vora::services::ui::yole {

// Makes the players of a host that leaves them to the library.
class IYoleService : public IService {
public:
    static inline IKZString* const ID = "vora::services::ui::yole::IYoleService"_kz;

    // `initializeRuntime` is for a host without a player runtime of its own.
    static KZRef<IYoleService> Create(HarbexExtensionUnloadPolicy unloadPolicy, bool initializeRuntime);

    virtual HarbexErrorCode AllocatePlayer(Opaque_YOLEPlayer** player, PlayerOptions options) = 0;
    virtual HarbexErrorCode StreamWrite(Opaque_YOLEStream* stream, const void* bytes, size_t count) = 0;
    virtual HarbexErrorCode CloseStream(Opaque_YOLEStream* stream, bool success) = 0;
    virtual HarbexErrorCode DisposePlayer(Opaque_YOLEPlayer* player) = 0;
};

} // namespace vora::services::ui::yole
