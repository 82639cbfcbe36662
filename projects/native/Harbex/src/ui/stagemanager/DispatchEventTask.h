#pragma once

#include "IAsyncEventManager.h"
#include "ui/stagemanager/IStageManager.h"

namespace vora::stagemanager {

// Hands one event to a stage manager's movie.
class DispatchEventTask final : public internal::ITask {
public:
    // Throws EventScopeException, and KZNullPtr for an event without a type or an application id.
    DispatchEventTask(IStageManager& stageManager, const event::Event& event);

    void Execute() override;

private:
    KZRef<IStageManager> m_stageManager;
    KZRef<IKZString> m_request;
    KZRef<IKZString> m_loggedRequest;
};

} // namespace vora::stagemanager
