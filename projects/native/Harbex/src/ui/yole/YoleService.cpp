/*
 * Makes and disposes of players for the host and passes stream data on to the framework. Activate
 * must run before AllocatePlayer and DisposePlayer, because both get the application callbacks
 * from the context it stores. Players live in m_players until they are disposed of or the service
 * is deactivated, and the callbacks hear of each one allocated or disposed of by request.
 */
#include "ui/yole/IYoleService.h"

#include "ui/yole/IYolePlayer.h"
#include "ui/yole/YoleFramework.h"

#include <algorithm>
#include <vector>

namespace vora::services::ui::yole {

namespace {

HarbexErrorCode SuccessIf(bool condition)
{
    return condition ? HarbexErrorCode_success : HarbexErrorCode_internalError;
}

class YoleService final : public IYoleService {
public:
    YoleService(HarbexExtensionUnloadPolicy unloadPolicy, bool initializeRuntime)
        : m_unloadPolicy(unloadPolicy), m_initializeRuntime(initializeRuntime)
    {
    }

    void Activate(IServiceContext* context) override
    {
        m_context = context;
        const YOLEInitializeArgs args{.version = kYOLEInitializeVersion};
        // True only when this service itself started the runtime, which is what entitles
        // Deactivate to terminate it.
        m_isInitialized = m_initializeRuntime && FindYole() && Yole().Initialize(&args) == kYOLESuccess;
    }

    void Deactivate(IServiceContext*) override
    {
        // The players are destroyed by the end of this statement, before the runtime is
        // terminated. The list is already empty while they go.
        std::exchange(m_players, {});
        if (std::exchange(m_isInitialized, false))
            Yole().Terminate();
        m_context.Reset();
    }

    HarbexErrorCode AllocatePlayer(Opaque_YOLEPlayer** player, PlayerOptions options) override
    try {
        auto* callbacks = m_context->GetService<host::IApplicationCallbacks>();
        // Any option other than Release makes a debug player.
        auto created = IYolePlayer::Create(m_unloadPolicy, options != PlayerOptions_Release, callbacks,
                                           m_context->GetService<IYoleStageService>());
        if (!created)
            return HarbexErrorCode_internalError;
        *player = m_players.emplace_back(std::move(created))->GetPlayer();
        // The player is already stored and written to the caller's pointer when the host hears of
        // it.
        callbacks->EngineAllocated(*player);
        return HarbexErrorCode_success;
    } catch (const core::NoSuchServiceException& exception) {
        LogError("YoleService::AllocatePlayer failed: %@", exception.GetMessage());
        return HarbexErrorCode_internalError;
    }

    HarbexErrorCode StreamWrite(Opaque_YOLEStream* stream, const void* bytes, size_t count) override
    {
        // FindYole comes first because Yole would throw without a framework. A count above
        // 4294967295 is refused and nothing is written.
        return SuccessIf(FindYole() && count <= UINT32_MAX && Yole().StreamWrite(stream, bytes, count) == kYOLESuccess);
    }

    HarbexErrorCode CloseStream(Opaque_YOLEStream* stream, bool success) override
    {
        return SuccessIf(FindYole() && Yole().StreamClose(stream, success) == kYOLESuccess);
    }

    HarbexErrorCode DisposePlayer(Opaque_YOLEPlayer* player) override
    try {
        const auto found = std::ranges::find(m_players, player, &IYolePlayer::GetPlayer);
        if (found == m_players.end())
            return HarbexErrorCode_internalError;
        // Fetched before the list is changed, so a missing service leaves the player in place.
        auto* callbacks = m_context->GetService<host::IApplicationCallbacks>();
        // Moved to a local because erase would destroy it. The player is thus off the list but
        // still alive during EngineDisposed, and is deleted on return.
        const std::unique_ptr<IYolePlayer> disposed = std::move(*found);
        m_players.erase(found);
        callbacks->EngineDisposed(player);
        return HarbexErrorCode_success;
    } catch (const core::NoSuchServiceException& exception) {
        LogError("YoleService::DisposePlayer failed: %@", exception.GetMessage());
        return HarbexErrorCode_internalError;
    }

private:
    const HarbexExtensionUnloadPolicy m_unloadPolicy;
    const bool m_initializeRuntime;
    bool m_isInitialized = false;
    KZRef<IServiceContext> m_context;
    std::vector<std::unique_ptr<IYolePlayer>> m_players;
};

} // namespace

KZRef<IYoleService> IYoleService::Create(HarbexExtensionUnloadPolicy unloadPolicy, bool initializeRuntime)
{
    return MakeRef<YoleService>(unloadPolicy, initializeRuntime);
}

} // namespace vora::services::ui::yole
