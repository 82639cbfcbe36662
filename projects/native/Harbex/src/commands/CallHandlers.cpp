#include "commands/CallHandlers.h"

#include "commands/CmdAddJob.h"
#include "commands/CmdCheckLoadingQueue.h"
#include "commands/CmdCheckStartOnEvent.h"
#include "commands/CmdDispatchEvent.h"
#include "commands/CmdEvalScript.h"
#include "commands/CmdExecuteProcess.h"
#include "commands/CmdGetExtensions.h"
#include "commands/CmdGetHostEnvironment.h"
#include "commands/CmdGetLocalizedValues.h"
#include "commands/CmdGetNetworkPreferences.h"
#include "commands/CmdGetPendingStageManagerId.h"
#include "commands/CmdGetSystemPath.h"
#include "commands/CmdLaunchBrowser.h"
#include "commands/CmdLoadExtension.h"
#include "commands/CmdRemoveJob.h"
#include "commands/CmdRequestStateChange.h"
#include "commands/CmdSetIsLoaded.h"
#include "commands/CmdSetIsSigned.h"
#include "commands/CmdSetPanelMenu.h"
#include "commands/HarbexSkinInfoResultBuilder.h"
#include "core/HarbexException.h"
#include "extension/IExtension.h"
#include "extension/IExtensionLoadService.h"
#include "host/Service.h"
#include "services/IPreferencesService.h"
#include "xml/XmlHelpers.h"

namespace vora::commands {
namespace {

using extension::IExtension;
using harbex::application::UndispatchedEvent;
using harbex::util::ResultBuilder;
using services::harbex::IPreferencesService;

IKZString* OrEmpty(IKZString* text)
{
    return text ? text : IKZString::Empty();
}

IKZString* NullIfEmpty(IKZString* text)
{
    return text->IsEmpty() ? nullptr : text;
}

IKZString* OptionalArgument(const Call& call, size_t index)
{
    return index < call.arguments.size() ? call.arguments[index] : nullptr;
}

IKZString* TextArgument(const Call& call, size_t index, const char* command, const char* meaning)
{
    if (call.arguments[index]->IsEmpty())
        HarbexException::InvalidParameter("%s: Invalid Parameter, %s not specified.", command, meaning);
    return call.arguments[index];
}

IKZBool* FlagArgument(const Call& call, size_t index, const char* command)
{
    IKZString* text = call.arguments[index];
    if (!text->Equals("0"_kz) && !text->Equals("1"_kz))
        HarbexException::InvalidParameter("%s: Invalid Parameter <%@>", command, text);
    return IKZBool::Create(text->Equals("1"_kz));
}

IKZList* ArgumentsFrom(const Call& call, size_t first)
{
    IKZMutableList* list = IKZMutableList::Create();
    for (size_t index = first; index < call.arguments.size(); ++index)
        list->Add(call.arguments[index]);
    return list;
}

template <class Command>
Command* Run(const Call& call, auto... inputs)
{
    Command* command = Command::Command(call.context, inputs...);
    HarbexException::Assert(command->Execute() == HarbexErrorCode_success, HarbexErrorCode_internalError,
                            "result == HarbexErrorCode_success");
    return command;
}

// For the calls whose whole answer is their status.
template <class Command>
void RunAndConfirm(const Call& call, auto... inputs)
{
    Run<Command>(call, inputs...);
    call.answer.BuildHarbexRequestResult(HarbexRequestComplete);
}

void AnswerWithValue(const Call& call, auto writeValue)
{
    call.answer.OpenObject();
    call.answer.CreateProperty("status"_kz, HarbexRequestComplete);
    call.answer.OpenProperty("data"_kz);
    writeValue(call.answer);
    call.answer.CloseProperty();
    call.answer.CloseObject();
    call.answer.SetResult();
}

void AnswerWithObject(const Call& call, auto writeMembers)
{
    AnswerWithValue(call, [&](ResultBuilder& data) {
        data.OpenObject();
        writeMembers(data);
        data.CloseObject();
    });
}

void WriteOnlineState(ResultBuilder& data, const auto* command)
{
    data.CreateProperty("isAppOnline"_kz, command->IsAppOnline());
    data.CreateProperty("adminOnlinePreference"_kz, command->GetAdminOnlinePreference());
    data.CreateProperty("userOnlinePreference"_kz, command->GetUserOnlinePreference());
}

void WriteSize(ResultBuilder& data, IKZString* widthId, IKZNumber* width, IKZString* heightId, IKZNumber* height)
{
    if (!width || !height)
        return;
    data.CreateProperty(widthId, width);
    data.CreateProperty(heightId, height);
}

void WriteRuntimes(ResultBuilder& data, IKZList* runtimes)
{
    data.CreateArrayProperty("requiredRuntimeList"_kz, Each<IExtension::IRuntime>(runtimes), [&](auto* runtime) {
        data.CreateProperty("name"_kz, runtime->GetName());
        data.CreateProperty("version"_kz, runtime->GetVersionRange());
    });
}

void WriteExtension(ResultBuilder& data, const IExtensionResult* extension)
{
    data.CreateProperty("extensionId"_kz, extension->GetId());
    data.CreateProperty("name"_kz, extension->GetName());
    WriteSize(data, "width"_kz, extension->GetWidth(), "height"_kz, extension->GetHeight());
    WriteSize(data, "minWidth"_kz, extension->GetMinWidth(), "minHeight"_kz, extension->GetMinHeight());
    WriteSize(data, "maxWidth"_kz, extension->GetMaxWidth(), "maxHeight"_kz, extension->GetMaxHeight());
    data.CreateProperty("mainUTF8Path"_kz, extension->GetMainPath());
    data.CreateProperty("zbnUTF8Path"_kz, extension->GetMainPath());
    data.CreateProperty("baseUTF8Path"_kz, extension->GetBasePath());
    data.CreateProperty("windowType"_kz, extension->GetWindowType());
    data.CreateProperty("autoVisible"_kz, extension->IsAutoVisible());
    data.CreateProperty("pluginExtension"_kz, extension->IsPluginExtension());
    data.CreateProperty("defaultExtensionData"_kz, extension->GetDefaultExtensionData());
    data.CreateProperty("specialExtensionData"_kz, extension->GetSpecialExtensionData());
    if (IKZList* runtimes = extension->GetRequiredRuntimeList())
        WriteRuntimes(data, runtimes);
}

void WriteEvent(ResultBuilder& data, const UndispatchedEvent* event)
{
    data.CreateProperty("type"_kz, event->type);
    data.CreateProperty("scope"_kz, IKZString::Create(event::eventScopeToStr(event->scope)));
    data.CreateProperty("appId"_kz, event->appId);
    data.CreateProperty("extensionId"_kz, OrEmpty(event->extensionId));
    data.CreateProperty("data"_kz, OrEmpty(event->data));
}

void DoSetMenu(const Call& call)
{
    RunAndConfirm<CmdSetPanelMenu>(call, call.callerId, call.arguments[0]);
}

void DoRequestStateChange(const Call& call)
{
    RunAndConfirm<CmdRequestStateChange>(call, call.callerId, ArgumentsFrom(call, 0));
}

void DoGetHostEnvironment(const Call& call)
{
    const auto* host = Run<CmdGetHostEnvironment>(call, call.callerId);
    AnswerWithObject(call, [&](ResultBuilder& data) {
        data.CreateProperty("HarbexVersion"_kz, host->GetHarbexVersion());
        data.CreateProperty("appYOLEVersion"_kz, host->GetPlayerVersion());
        data.CreateProperty("appName"_kz, host->GetAppName());
        data.CreateProperty("appId"_kz, host->GetAppId());
        data.CreateProperty("appVersion"_kz, host->GetAppVersion());
        data.CreateProperty("appLocale"_kz, host->GetAppLocale());
        data.CreateProperty("appUILocale"_kz, host->GetAppUILocale());
        data.CreateProperty("isAppOffline"_kz, host->IsAppOffline());
        WriteOnlineState(data, host);
        harbex::util::HarbexSkinInfoResultBuilder(&data, host->GetSkinInfo()).CreateSkinInfo();
    });
}

// Older extensions still make these sign-in calls. They succeed without an answer, and never reach the host script.
void DoRetiredCall(const Call&) {}

void DoGetSystemPath(const Call& call)
{
    IKZString* path = Run<CmdGetSystemPath>(call, call.callerId, call.arguments[0])->GetPath();
    AnswerWithObject(call, [&](ResultBuilder& data) { data.CreateProperty("path"_kz, path); });
}

void DoGetPendingStageManagerId(const Call& call)
{
    IKZString* id = Run<CmdGetPendingStageManagerId>(call, call.callerId)->GetStageManagerId();
    AnswerWithObject(call, [&](ResultBuilder& data) { data.CreateProperty("stageManagerId"_kz, id); });
}

void DoGetNetworkPreferences(const Call& call)
{
    const auto* preferences = Run<CmdGetNetworkPreferences>(call, call.callerId);
    AnswerWithObject(call, [&](ResultBuilder& data) { WriteOnlineState(data, preferences); });
}

void DoLaunchBrowser(const Call& call)
{
    RunAndConfirm<CmdLaunchBrowser>(call, call.callerId, call.arguments[0]);
}

void DoExecute(const Call& call)
{
    RunAndConfirm<CmdExecuteProcess>(call, call.callerId, call.arguments[0], ArgumentsFrom(call, 1));
}

void DoGetExtensions(const Call& call)
{
    IKZMutableSet* ids = IKZMutableSet::Create();
    for (IKZString* id : call.arguments)
        ids->Add(id);
    const auto* found = Run<CmdGetExtensions>(call, ids);
    AnswerWithObject(call, [&](ResultBuilder& data) {
        data.CreateProperty("appId"_kz, found->GetAppId());
        data.CreateArrayProperty("extensions"_kz, Each<IExtensionResult>(found->GetExtensions()),
                                 [&](auto* extension) { WriteExtension(data, extension); });
    });
}

void DoSetIsLoaded(const Call& call)
{
    IKZString* target = TextArgument(call, 0, "SetIsLoaded", "target extension id");
    RunAndConfirm<CmdSetIsLoaded>(call, call.callerId, target, FlagArgument(call, 1, "SetIsLoaded"));
}

void DoLoadExtension(const Call& call)
{
    RunAndConfirm<CmdLoadExtension>(call, call.callerId, call.arguments[0], OptionalArgument(call, 1));
}

void DoDispatchEvent(const Call& call)
{
    RunAndConfirm<CmdDispatchEvent>(call, call.arguments[0], call.arguments[1], call.arguments[2],
                                    OrEmpty(OptionalArgument(call, 3)), OrEmpty(OptionalArgument(call, 4)));
}

void DoCheckLoadingQueue(const Call& call)
{
    const auto* queue = Run<CmdCheckLoadingQueue>(call, call.callerId);
    AnswerWithObject(call, [&](ResultBuilder& data) {
        data.CreateArrayProperty("extensions"_kz, queue->GetQueuedServices(), [&](const Service* record) {
            data.CreateProperty("extensionId"_kz, IKZString::Create(record->id));
            data.CreateProperty("startupParams"_kz, IKZString::Create(record->startupParams));
        });
    });
}

void DoCheckStartOnEvent(const Call& call)
{
    IKZString* target = TextArgument(call, 0, "CheckStartOnEvent", "target extension id");
    IKZList* events = Run<CmdCheckStartOnEvent>(call, target)->GetEvents();
    AnswerWithObject(call, [&](ResultBuilder& data) {
        data.CreateArrayProperty("events"_kz, Each<UndispatchedEvent>(events),
                                 [&](auto* event) { WriteEvent(data, event); });
    });
}

void DoGetLocalizedValues(const Call& call)
{
    IKZMap* values = Run<CmdGetLocalizedValues>(call, call.callerId)->GetLocalizedValues();
    AnswerWithObject(call, [&](ResultBuilder& data) {
        data.CreateArrayProperty("localizedValues"_kz, Entries(values), [&](IKZMap::Entry entry) {
            data.CreateProperty("key"_kz, OrEmpty(KZDynamicCast<IKZString>(entry.key)));
            data.CreateProperty("value"_kz, OrEmpty(KZDynamicCast<IKZString>(entry.value)));
        });
    });
}

void DoSetIsSigned(const Call& call)
{
    IKZString* target = TextArgument(call, 0, "SetIsSigned", "target extension id");
    IKZBool* isSigned = FlagArgument(call, 1, "SetIsSigned");
    IKZBool* isMakerExtension = FlagArgument(call, 2, "SetIsSigned");
    IKZBool* fromStageManager = IKZBool::True();
    RunAndConfirm<CmdSetIsSigned>(call, call.callerId, target, isSigned, isMakerExtension, fromStageManager);
}

void DoAddJob(const Call& call)
{
    IKZString* owner = TextArgument(call, 0, "AddJob", "owner");
    IKZString* id = TextArgument(call, 1, "AddJob", "id");
    IKZString* title = TextArgument(call, 2, "AddJob", "title");
    RunAndConfirm<CmdAddJob>(call, call.callerId, owner, id, title, NullIfEmpty(call.arguments[3]),
                             NullIfEmpty(call.arguments[4]));
}

void DoRemoveJob(const Call& call)
{
    RunAndConfirm<CmdRemoveJob>(call, call.callerId, TextArgument(call, 0, "RemoveJob", "id"));
}

void DoGetSkelwinOptInState(const Call& call)
{
    IKZNumber* state = call.context->GetService<IPreferencesService>()->GetSkelwinOptInState();
    AnswerWithObject(call, [&](ResultBuilder& data) { data.CreateProperty("value"_kz, state); });
}

void DoGetSkelwinEnvironment(const Call& call)
{
    auto* preferences = call.context->GetService<IPreferencesService>();
    AnswerWithObject(call, [&](ResultBuilder& data) {
        data.CreateProperty("guid"_kz, preferences->GetSkelwinGUID());
        data.CreateProperty("productFamily"_kz, preferences->GetSkelwinProductFamily());
    });
}

// By convention a script answers in the same typed XML, so its text is escaped only where it would break the answer.
void DoEvalScript(const Call& call)
{
    IKZString* result = Run<CmdEvalScript>(call, call.callerId, call.name, ArgumentsFrom(call, 0))->GetResult();
    AnswerWithValue(
        call, [&](ResultBuilder& data) { data.AppendRAWData(IKZString::Create(EscapeUnlessMarkup(ToUTF8(result)))); });
}

constexpr size_t kAny = CallHandler::kAny;
constexpr auto kError = CallHandler::Failures::Error;

constexpr std::pair<std::string_view, CallHandler> kHandlers[] = {
    {"HarbexSetMenu", {DoSetMenu, 1}},
    {"HarbexRequestStateChange", {DoRequestStateChange}},
    {"HarbexGetHostEnvironment", {DoGetHostEnvironment}},
    {"HarbexDYILogin", {DoRetiredCall}},
    {"HarbexDYILogout", {DoRetiredCall}},
    {"HarbexDYIGetUserInfo", {DoRetiredCall}},
    {"HarbexDYITamselCall", {DoRetiredCall}},
    {"HarbexDYIStorePreference", {DoRetiredCall}},
    {"HarbexDYIGetPreference", {DoRetiredCall}},
    {"HarbexGetSystemPath", {DoGetSystemPath, 1}},
    {"HarbexGetPendingStageManagerId", {DoGetPendingStageManagerId, 0, 0}},
    {"HarbexGetNetworkPreferences", {DoGetNetworkPreferences, 0, 0}},
    {"HarbexLaunchBrowser", {DoLaunchBrowser, 1, 1}},
    {"HarbexExecute", {DoExecute, 1, kAny, kError}},
    {"HarbexGetExtensions", {DoGetExtensions}},
    {"HarbexSetIsLoaded", {DoSetIsLoaded, 2, 2}},
    {"HarbexLoadExtension", {DoLoadExtension, 1}},
    {"HarbexDispatchEvent", {DoDispatchEvent, 3}},
    {"HarbexCheckLoadingQueue", {DoCheckLoadingQueue}},
    {"HarbexCheckStartOnEvent", {DoCheckStartOnEvent, 1, 1}},
    {"HarbexGetLocalizedValues", {DoGetLocalizedValues, 0, 0}},
    {"HarbexSetIsSigned", {DoSetIsSigned, 3, 3}},
    {"HarbexAddJob", {DoAddJob, 5, 5}},
    {"HarbexRemoveJob", {DoRemoveJob, 1, 1}},
    {"HarbexGetSkelwinOptInState", {DoGetSkelwinOptInState}},
    {"HarbexGetSkelwinEnvironment", {DoGetSkelwinEnvironment}},
};

constexpr CallHandler kScriptHandler{DoEvalScript, 0, kAny, kError};

} // namespace

const CallHandler& FindCallHandler(std::string_view name)
{
    for (const auto& [handlerName, handler] : kHandlers) {
        if (handlerName == name)
            return handler;
    }
    return kScriptHandler;
}

} // namespace vora::commands
