#include "player/Yole.h"

#include "Stage.h"
#include "WithPlayer.h"

#include <QString>

using namespace yole;

namespace {

constexpr uint32_t kMajorVersion = 1;
constexpr uint32_t kMinorVersion = 0;
#ifdef NDEBUG
constexpr uint32_t kDebugBit = 0;
#else
constexpr uint32_t kDebugBit = 1u << 31;
#endif

int s_initializations = 0;

} // namespace

YOLEError YOLEInitialize(const YOLEInitializeArgs* args)
{
    if (!args || args->version != kYOLEInitializeVersion)
        return kYOLEInvalidParameter;
    ++s_initializations;
    return kYOLESuccess;
}

YOLEError YOLETerminate()
{
    if (s_initializations == 0)
        return kYOLEInvalidState;
    --s_initializations;
    return kYOLESuccess;
}

uint32_t YOLEGetVersion()
{
    return kDebugBit | kMajorVersion << 16 | kMinorVersion << 8;
}

OrvlYOLEStage* YOLEStageCreate(const YOLEStageArgs* args)
{
    if (!args || args->version != kYOLEStageArgsVersion || s_initializations == 0)
        return nullptr;
    std::shared_ptr<Player> parent = Player::Find(args->parentPlayer);
    if (!HasApplication() || (args->parentPlayer && !parent))
        return nullptr;
    return new Stage(std::move(parent), args->isDebug);
}

YOLEError YOLEPlayerChangeAttributes(Opaque_YOLEPlayer* player, uint32_t set, uint32_t clear)
{
    return WithPlayer(player, true, [&](Player& live) {
        live.ChangeAttributes(set, clear);
        return kYOLESuccess;
    });
}

YOLEError YOLEPlayerLoadComponent(Opaque_YOLEPlayer* player, const char* folder)
{
    return WithPlayer(player, folder, [&](Player& live) { return live.LoadComponent(folder); });
}

YOLEError YOLEPlayerCallExternalInterface(Opaque_YOLEPlayer* player, const char* request, const char** answer)
{
    return WithPlayer(player, request && answer,
                      [&](Player& live) { return live.CallExternalInterface(request, *answer); });
}

YOLEError YOLEPlayerAddPluginObjectModel(Opaque_YOLEPlayer* player, void* model, const char* name,
                                         const YOLEObjectModelCallbacks* callbacks)
{
    return WithPlayer(player, name && callbacks,
                      [&](Player& live) { return live.Models().Add(name, model, *callbacks); });
}

YOLEError YOLEPlayerExtendObjectModel(Opaque_YOLEPlayer* player, void* model, const char* name,
                                      const YOLEObjectModelCallbacks* callbacks)
{
    return WithPlayer(player, name && callbacks, [&](Player& live) -> YOLEError {
        if (live.HasComponent())
            return kYOLEInvalidState;
        const YOLEError error = live.Models().Add(name, model, *callbacks);
        if (error == kYOLESuccess)
            live.Run("publishModel", {QString(name)});
        return error;
    });
}

YOLEError YOLEPlayerDisconnectObjectModelExtension(Opaque_YOLEPlayer* player, const char* name)
{
    return WithPlayer(player, name, [&](Player& live) { return live.Models().Disconnect(name); });
}
