#include "services/ICompatibility.h"

#include "event/IEventManager.h"
#include "host/IAppServices.h"
#include "services/IPreferencesService.h"
#include "ui/stagemanager/IStageManagerController.h"

namespace vora::services::harbex {
namespace {

constexpr const char* kTargetId = "QZL";
constexpr const char* kNoticeName = "HarbexNetworkStateChange";
constexpr const char* kEventTypes[] = {event::EVENT_TYPE_VORA_USER_ONLINE, event::EVENT_TYPE_VORA_USER_OFFLINE};

IKZString* Property(const char* id, bool value)
{
    return IKZString::Format(R"(<property id="%s"><%s/></property>)", id, value ? "true" : "false");
}

class Compatibility : public ICompatibility {
public:
    void Activate(IServiceContext* context) override
    {
        m_appServices = context->GetService<IAppServices>();
        m_preferences = context->GetService<IPreferencesService>();
        m_controller = context->GetService<internal::IStageManagerController>();
        m_eventManager = context->GetService<event::IEventManager>();
        for (const char* type : kEventTypes)
            m_eventManager->AddEventListener(type, OnEvent, this);
    }

    void Deactivate(IServiceContext*) override
    {
        for (const char* type : kEventTypes)
            m_eventManager->RemoveEventListener(type, OnEvent, this);
        m_eventManager.Reset();
        m_controller.Reset();
        m_preferences.Reset();
        m_appServices.Reset();
    }

private:
    static void OnEvent(const event::Event*, void* self) { static_cast<Compatibility*>(self)->OnNetworkStateChange(); }

    void OnNetworkStateChange()
    {
        const vora::Service* target = m_appServices->GetServiceWithID(kTargetId);
        if (!target || !target->loaded)
            return;
        const char* answer = nullptr;
        if (KZRef(m_controller)->CallExternalInterface(IKZString::Create(kTargetId), Notice(), &answer) !=
            HarbexErrorCode_success)
            LogInfo("Failed to notify %s about %s", kTargetId, kNoticeName);
    }

    IKZString* Notice() const
    {
        return IKZString::Format(R"(<invoke name="ExtensionEventHandler_2_0" returntype="xml">)"
                                 "<arguments><string>%s</string><object>%@%@%@</object></arguments></invoke>",
                                 kNoticeName, Property("isAppOnline", m_appServices->IsAppOnline()),
                                 Property("adminOnlinePreference", m_preferences->GetAdminOnlinePref()),
                                 Property("userOnlinePreference", m_preferences->GetUserOnlinePref()));
    }

    KZRef<IAppServices> m_appServices;
    KZRef<IPreferencesService> m_preferences;
    KZRef<internal::IStageManagerController> m_controller;
    KZRef<event::IEventManager> m_eventManager;
};

} // namespace

ICompatibility* ICompatibility::Service()
{
    return MakeAutoReleased<Compatibility>();
}

} // namespace vora::services::harbex
