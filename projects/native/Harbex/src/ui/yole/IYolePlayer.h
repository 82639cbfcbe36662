#pragma once

#include "host/IApplicationCallbacks.h"
#include "ui/yole/IYoleStageService.h"

namespace vora::services::ui::yole {

// A player that the library made: a main stage in a window that is never shown.
class IYolePlayer {
public:
    // Null, with a line in the log, when there is no display or the framework refuses.
    static std::unique_ptr<IYolePlayer> Create(HarbexExtensionUnloadPolicy unloadPolicy, bool debug,
                                               host::IApplicationCallbacks* callbacks, IYoleStageService* stageService);
    virtual ~IYolePlayer() = default;

    virtual Opaque_YOLEPlayer* GetPlayer() const = 0;
};

} // namespace vora::services::ui::yole
