#pragma once

#include "core/IHarbex.h"
#include "ui/stagemanager/IStageManagerController.h"

#include <string>
#include <vector>

// Link the target test_host.
namespace test {

using vora::IKZString;

// Keeps what the library sends to player content, as "id: request". It fails for the extension "broken".
class RecordingController final : public vora::internal::IStageManagerController {
public:
    HarbexErrorCode CallExternalInterface(IKZString* id, IKZString* request, const char**) override
    {
        sent.push_back(vora::ToUTF8(id) + ": " + vora::ToUTF8(request));
        return id->Equals(IKZString::Create("broken")) ? HarbexErrorCode_systemError : HarbexErrorCode_success;
    }

    HarbexErrorCode LoadExtension(IKZString*, IKZString*) override { return {}; }
    HarbexErrorCode UnloadExtension(IKZString*) override { return {}; }
    HarbexErrorCode HandleExternalInterfaceCall(IKZString*, const char**) override { return {}; }
    std::set<vora::Service*> CheckLoadingQueue(IKZString*) override { return {}; }
    IKZString* GetPendingStageManagerId() override { return {}; }
    bool HasStageManager(IKZString*) override { return {}; }
    IKZString* CreateStageManagerId() override { return {}; }

    std::vector<std::string> sent;
};

// The running library's services, with a RecordingController in place of its own.
class RecordingContext final : public vora::IServiceContext {
public:
    vora::IService* GetService(IKZString* id) override
    {
        if (id->Equals(vora::internal::IStageManagerController::ID))
            return controller;
        return vora::internal::IHarbex::GetInstance()->GetServiceContext()->GetService(id);
    }

    const vora::KZRef<RecordingController> controller = vora::MakeRef<RecordingController>();
};

} // namespace test
