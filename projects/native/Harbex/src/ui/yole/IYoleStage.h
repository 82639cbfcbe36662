#pragma once

#include <memory>

class OrvlYOLEStage;
struct Opaque_YOLEPlayer;

namespace vora::services::host {
class IApplicationCallbacks;
}
namespace vora::services::ui::window {
class INativeWindow;
}

namespace vora::services::ui::yole {

class IYoleStageService;

// Stands in for an extension id wherever a player itself is meant.
inline constexpr const char* kStageManagerCallerId = "STAGEMANAGER";

// One view of a player, with the window that shows it.
class IYoleStage {
public:
    // Without a parent this is the main stage of a new player. Null when the framework refuses.
    static std::unique_ptr<IYoleStage> Create(bool debug, IYoleStage* parent,
                                              std::unique_ptr<window::INativeWindow> window,
                                              host::IApplicationCallbacks* callbacks, IYoleStageService* stageService);
    virtual ~IYoleStage() = default;

    virtual Opaque_YOLEPlayer* GetPlayer() const = 0;
    virtual OrvlYOLEStage* GetStageView() const = 0;
    // Null once the stage is disconnected.
    virtual window::INativeWindow* GetNativeWindow() const = 0;

    // Tells the stage that its window has closed. This deletes the window.
    virtual void Disconnect() = 0;
};

} // namespace vora::services::ui::yole
