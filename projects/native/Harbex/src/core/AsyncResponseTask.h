#pragma once

#include "IAsyncEventManager.h"
#include "host/IAppServices.h"
#include "ui/stagemanager/IStageManagerController.h"

namespace vora::internal {

// Hands a player extension the answer to an asynchronous request, if it is still loaded when the task runs.
class AsyncResponseTask final : public ITask {
public:
    AsyncResponseTask(IServiceContext* context, std::string extensionId, std::string_view token, std::string_view data);

    void Execute() override;

private:
    void Deliver();

    KZRef<IAppServices> m_appServices;
    KZRef<IStageManagerController> m_controller;
    std::string m_extensionId;
    KZRef<IKZString> m_request;
};

} // namespace vora::internal
