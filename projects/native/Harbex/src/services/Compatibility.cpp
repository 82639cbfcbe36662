#include "services/ICompatibility.h"

#include "event/IEventManager.h"
#include "host/IAppServices.h"
#include "services/IPreferencesService.h"
#include "ui/stagemanager/IStageManagerController.h"
#include "xml/XmlHelpers.h"

namespace vora::services::harbex {
namespace {

constexpr const char* kTargetId = "QZL";
constexpr const char* kNoticeName = "HarbexNetworkStateChange";
constexpr const char* kEventTypes[] = {event::EVENT_TYPE_VORA_USER_ONLINE, event::EVENT_TYPE_VORA_USER_OFFLINE};

class Compatibility final : public ICompatibility {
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
        const std::string state =
            PropertyElement("isAppOnline", BooleanElement(m_appServices->IsAppOnline())) +
            PropertyElement("adminOnlinePreference", BooleanElement(m_preferences->GetAdminOnlinePref())) +
            PropertyElement("userOnlinePreference", BooleanElement(m_preferences->GetUserOnlinePref()));
        return IKZString::Create(CreateEventHandlerXMLString(StringElement(kNoticeName) + ObjectElement(state)));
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
