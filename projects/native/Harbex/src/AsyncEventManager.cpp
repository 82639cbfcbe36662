#include "IAsyncEventManager.h"

#include "platform/NotificationCenter.h"
#include "platform/RunLoop.h"

#include <ctime>

namespace vora::internal {
namespace {

using platform::NotificationCenter;

// Takes the tasks that are posted as notifications over to the main thread.
class HarbexAsyncEventHandler {
public:
    static const std::string& TaskEventName()
    {
        // Never destroyed, because a worker may post while the process exits.
        static const auto& s_name =
            *new std::string("com.orvel.vora.customTaskEvent" + std::to_string(std::time(nullptr)));
        return s_name;
    }

private:
    static void HandleEvent(void* object)
    {
        platform::PerformOnMainThread([task = KZRef(static_cast<ITask*>(object))]() mutable { Run(std::move(task)); });
    }

    static void Run(KZRef<ITask> task)
    {
        const AutoReleasePoolScope pool;
        try {
            task.AutoRelease()->Execute();
        } catch (const IKZException& exception) {
            LogError("Received Exception in AsyncEventHandler: %@", exception.GetMessage());
        } catch (...) {
            LogError("Received Exception in AsyncEventHandler");
        }
    }

    NotificationCenter::Observation m_observation =
        NotificationCenter::Default().AddObserver(TaskEventName(), nullptr, HandleEvent);
};

class AsyncEventManager final : public IAsyncEventManager {
public:
    void Activate(IServiceContext*) override
    {
        try {
            platform::AttachToRunLoop();
            if (!s_handler)
                s_handler = std::make_unique<HarbexAsyncEventHandler>();
        } catch (...) {
            LogError("Received Exception in AsyncEventManagerMac::MacSetupEventHandler");
        }
    }

    void Deactivate(IServiceContext*) override { s_handler.reset(); }

    bool PostMessage(KZRef<ITask> task) override
    {
        try {
            NotificationCenter::Default().Post(HarbexAsyncEventHandler::TaskEventName(),
                                               KZNullPtr::CheckNotNull(task.Get()));
            return true;
        } catch (...) {
            LogError("Received Exception in AsyncEventManager::PostMessage");
            return false;
        }
    }

private:
    static inline std::unique_ptr<HarbexAsyncEventHandler> s_handler;
};

} // namespace

KZRef<IAsyncEventManager> IAsyncEventManager::Create()
{
    return MakeRef<AsyncEventManager>();
}

} // namespace vora::internal
