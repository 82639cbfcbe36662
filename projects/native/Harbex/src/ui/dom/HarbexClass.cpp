#include "ui/dom/HarbexClass.h"

#include "commands/CmdCheckLoadingQueue.h"
#include "commands/CmdCheckStartOnEvent.h"
#include "commands/CmdDispatchEvent.h"
#include "commands/CmdDumpInstallationInfo.h"
#include "commands/CmdEvalScript.h"
#include "commands/CmdGetHiDPIMode.h"
#include "commands/CmdGetHostCapabilities.h"
#include "commands/CmdGetHostEnvironment.h"
#include "commands/CmdGetLocalizedValues.h"
#include "commands/CmdGetNetworkPreferences.h"
#include "commands/CmdGetPendingStageManagerId.h"
#include "commands/CmdGetSystemPath.h"
#include "commands/CmdLoadExtension.h"
#include "commands/CmdRequestStateChange.h"
#include "commands/CmdSetIsLoaded.h"
#include "commands/CmdSetPanelMenu.h"
#include "commands/CmdUpdatePanelMenuItem.h"
#include "commands/CmdYDMConnect.h"
#include "commands/CmdYDMDisconnect.h"
#include "commands/CmdYDMFetchAccessToken.h"
#include "commands/CmdYDMFetchAccounts.h"
#include "commands/CmdYDMSetProxyCredentials.h"
#include "core/EnumNames.h"
#include "extension/IExtensionLoadService.h"
#include "host/Service.h"
#include "services/IPreferencesService.h"
#include "ui/dom/MethodCall.h"
#include "ui/dom/SkinAtoms.h"

namespace vora::dom {

using namespace commands;

namespace {

constexpr const char* kModelName = "com.orvel.qex.dom";

services::harbex::IPreferencesService* Preferences(const MethodCall& call)
{
    return call.Context()->GetService<services::harbex::IPreferencesService>();
}

// Null for anything but a string.
IKZString* AsText(IKZType* value)
{
    return dynamic_cast<IKZString*>(value);
}

YOLEAtom checkLoadingQueue(const MethodCall& call)
{
    std::vector<YOLEAtom> entries;
    for (const Service* service : call.Run<CmdCheckLoadingQueue>(call.Text(1))->GetQueuedServices())
        entries.push_back(call.New("Array", service->id, service->startupParams));
    return call.NewArray(entries);
}

void dispatchEvent(const MethodCall& call)
{
    IKZString* data = call.Count() > 4 ? call.Text(5) : IKZString::Empty();
    call.Run<CmdDispatchEvent>(call.Text(1), call.Text(2), call.Text(3), call.Text(4), data);
}

IKZString* evalScript(const MethodCall& call)
{
    IKZMutableList* parameters = IKZMutableList::Create();
    for (unsigned index = 3; index <= call.Count(); ++index)
        parameters->Add(call.Text(index));
    return call.Run<CmdEvalScript>(call.Text(1), call.Text(2), parameters)->GetResult();
}

IKZNumber* getSkelwinOptInState(const MethodCall& call)
{
    return Preferences(call)->GetSkelwinOptInState();
}

YOLEAtom getSkelwinEnvironment(const MethodCall& call)
{
    return call.New("Array", Preferences(call)->GetSkelwinProductFamily(), Preferences(call)->GetSkelwinGUID());
}

YOLEAtom getLocalizedValues(const MethodCall& call)
{
    std::vector<YOLEAtom> entries;
    for (auto [key, value] : Entries(call.Run<CmdGetLocalizedValues>(call.Text(1))->GetLocalizedValues()))
        entries.push_back(call.New("Array", AsText(key), AsText(value)));
    return call.NewArray(entries);
}

YOLEAtom getNetworkPreferences(const MethodCall& call)
{
    auto* network = call.Run<CmdGetNetworkPreferences>(call.Text(1));
    return call.New("Array", network->IsAppOnline(), network->GetUserOnlinePreference(),
                    network->GetAdminOnlinePreference());
}

IKZString* getPendingStageManagerId(const MethodCall& call)
{
    return call.Run<CmdGetPendingStageManagerId>(call.Text(1))->GetStageManagerId();
}

IKZString* getSystemPath(const MethodCall& call)
{
    return call.Run<CmdGetSystemPath>(call.Text(1), call.Text(2))->GetPath();
}

void loadExtension(const MethodCall& call)
{
    call.Run<CmdLoadExtension>(call.Text(1), call.Text(2), call.Count() > 2 ? call.Text(3) : nullptr);
}

void setIsLoaded(const MethodCall& call)
{
    call.Run<CmdSetIsLoaded>(call.Text(1), call.Text(2), call.Flag(3));
}

void setPanelMenu(const MethodCall& call)
{
    call.Run<CmdSetPanelMenu>(call.Text(1), call.Text(2));
}

YOLEAtom dumpInstallationInfo(const MethodCall& call)
{
    return call.New("shimr.filesystem.File", call.Run<CmdDumpInstallationInfo>()->GetDumpPath());
}

IKZString* getHostCapabilities(const MethodCall& call)
{
    return call.Run<CmdGetHostCapabilities>(call.Text(1))->GetResultXML();
}

IKZNumber* getHiDPIMode(const MethodCall& call)
{
    return MethodCall::Execute(CmdGetHiDPIMode::Command(call.Integer(1), call.Integer(2)))->GetResult();
}

YOLEAtom getHostEnvironment(const MethodCall& call)
{
    auto* host = call.Run<CmdGetHostEnvironment>(call.Text(1));
    const YOLEAtom skin = CreateAppSkinInfo(call.Script(), host->GetSkinInfo());
    return call.New("com.orvel.vora.types.HostEnvironment", host->GetAppName(), host->GetAppVersion(),
                    host->GetAppLocale(), host->GetAppId(), host->IsAppOffline(), skin, host->GetAppUILocale(),
                    host->GetHarbexVersion(), host->GetPlayerVersion());
}

void updatePanelMenuItem(const MethodCall& call)
{
    call.Run<CmdUpdatePanelMenuItem>(call.Text(1), call.Text(2), call.Flag(3), call.Flag(4));
}

YOLEAtom getSkelwinHostAppInfo(const MethodCall& call)
{
    const YOLEAtom object = call.New("Object");
    if (IKZMap* info = Preferences(call)->GetSkelwinHostAppInfo(call.Text(1))) {
        for (auto [key, value] : Entries(info))
            call.Set(object, ToUTF8(AsText(key)), AsText(value));
    }
    return object;
}

IKZString* ydmConnect(const MethodCall& call)
{
    return call.Run<CmdYDMConnect>(call.Text(1))->GetResult();
}

int ydmDisconnect(const MethodCall& call)
{
    return call.Run<CmdYDMDisconnect>(call.Text(1), call.Text(2))->GetStatus();
}

// Here the reference comes before the caller's id, as in the command.
int ydmFetchAccessToken(const MethodCall& call)
{
    auto* request = call.Run<CmdYDMFetchAccessToken>(call.Text(1), call.Text(2), call.Text(3), call.Text(4),
                                                     call.Text(5), call.Text(6), call.Text(7));
    return request->GetStatus();
}

YOLEAtom ydmFetchAccounts(const MethodCall& call)
{
    IKZString* callerId = call.Text(1);
    IKZString* reference = call.Text(2);
    auto* request = call.Run<CmdYDMFetchAccounts>(reference, callerId, call.Text(3));
    return call.New("Array", request->GetCode(), request->GetAccounts());
}

int ydmSetProxyCredentials(const MethodCall& call)
{
    return call.Run<CmdYDMSetProxyCredentials>(call.Text(1), call.Text(2), call.Text(3))->GetStatus();
}

YOLEAtom checkStartOnEvent(const MethodCall& call)
{
    using harbex::application::UndispatchedEvent;
    std::vector<YOLEAtom> objects;
    for (auto* started : Each<UndispatchedEvent>(call.Run<CmdCheckStartOnEvent>(call.Text(1))->GetEvents())) {
        const YOLEAtom object = objects.emplace_back(call.New("Object"));
        call.Set(object, "type", started->type);
        call.Set(object, "scope", event::eventScopeToStr(started->scope));
        call.Set(object, "appId", started->appId);
        call.Set(object, "extensionId", started->extensionId);
        call.Set(object, "data", started->data);
    }
    return call.NewArray(objects);
}

void loseFocus(const MethodCall& call)
{
    IKZString* state = IKZString::Create(GetPanelStateStr(HarbexLoseFocus));
    call.Run<CmdRequestStateChange>(call.Text(1), IKZList::Create({state}));
}

class HarbexClass final : public MiniDOM::ObjectClass {
public:
    static const MiniDOM::FnDecl functions[];

    HarbexClass(MiniDOM::Extension& model, IServiceContext* context) : ObjectClass(model, functions), m_context(context)
    {
    }

private:
    template <unsigned Count, auto Method>
    static YOLEAtom Exactly(Object& self, unsigned argc, const YOLEAtom* argv)
    {
        HarbexException::Assert(argc == Count, HarbexErrorCode_invalidParam, "argc != %u", Count);
        return AtLeast<Count, Method>(self, argc, argv);
    }

    template <unsigned Count, auto Method>
    static YOLEAtom AtLeast(Object& self, unsigned argc, const YOLEAtom* argv)
    {
        HarbexException::Assert(argc >= Count, HarbexErrorCode_invalidParam, "argc < %u", Count);
        const MethodCall call(self, static_cast<HarbexClass&>(self).m_context, argc, argv);
        if constexpr (std::is_void_v<decltype(Method(call))>) {
            Method(call);
            return self.undefined();
        } else {
            return call.Atom(Method(call));
        }
    }

    IServiceContext* m_context;
};

const MiniDOM::FnDecl HarbexClass::functions[] = {
    {.name = "HarbexClass", .base = Object::functions},
    {"checkLoadingQueue", Exactly<1, checkLoadingQueue>},
    {"dispatchEvent", AtLeast<4, dispatchEvent>},
    {"evalScript", AtLeast<2, evalScript>},
    {"getSkelwinOptInState", Exactly<0, getSkelwinOptInState>},
    {"getSkelwinEnvironment", Exactly<0, getSkelwinEnvironment>},
    {"getLocalizedValues", Exactly<1, getLocalizedValues>},
    {"getNetworkPreferences", Exactly<1, getNetworkPreferences>},
    {"getPendingStageManagerId", Exactly<1, getPendingStageManagerId>},
    {"getSystemPath", Exactly<2, getSystemPath>},
    {"loadExtension", AtLeast<2, loadExtension>},
    {"setIsLoaded", Exactly<3, setIsLoaded>},
    {"setPanelMenu", Exactly<2, setPanelMenu>},
    {"dumpInstallationInfo", Exactly<0, dumpInstallationInfo>},
    {"getHostCapabilities", Exactly<1, getHostCapabilities>},
    {"getHiDPIMode", Exactly<2, getHiDPIMode>},
    {"getHostEnvironment", Exactly<1, getHostEnvironment>},
    {"updatePanelMenuItem", Exactly<4, updatePanelMenuItem>},
    {"getSkelwinHostAppInfo", Exactly<1, getSkelwinHostAppInfo>},
    {"ydmConnect", Exactly<1, ydmConnect>},
    {"ydmDisconnect", Exactly<2, ydmDisconnect>},
    {"ydmFetchAccessToken", Exactly<7, ydmFetchAccessToken>},
    {"ydmFetchAccounts", Exactly<3, ydmFetchAccounts>},
    {"ydmSetProxyCredentials", Exactly<3, ydmSetProxyCredentials>},
    {"checkStartOnEvent", Exactly<1, checkStartOnEvent>},
    {"loseFocus", Exactly<1, loseFocus>},
    {},
};

} // namespace

void connect(Opaque_YOLEPlayer* player, IServiceContext* context)
{
    MiniDOM::Extension& model = MiniDOM::Extension::add(player, kModelName, true);
    model.addClass(std::make_unique<HarbexClass>(model, context));
}

void disconnect(Opaque_YOLEPlayer* player)
{
    MiniDOM::Extension::remove(player, kModelName);
}

} // namespace vora::dom
