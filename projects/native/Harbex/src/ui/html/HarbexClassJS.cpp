#include "ui/html/HarbexClassJS.h"

#include "commands/CmdCheckLoadingQueue.h"
#include "commands/CmdDispatchEvent.h"
#include "commands/CmdDumpInstallationInfo.h"
#include "commands/CmdEvalRawScript.h"
#include "commands/CmdGetExtensions.h"
#include "commands/CmdGetHostCapabilities.h"
#include "commands/CmdGetHostEnvironment.h"
#include "commands/CmdGetLocalizedValues.h"
#include "commands/CmdGetNetworkPreferences.h"
#include "commands/CmdGetSystemPath.h"
#include "commands/CmdLoadExtension.h"
#include "commands/CmdYDMConnect.h"
#include "commands/CmdYDMDisconnect.h"
#include "commands/CmdYDMFetchAccessToken.h"
#include "commands/CmdYDMFetchAccounts.h"
#include "commands/CmdYDMSetProxyCredentials.h"
#include "core/EnumNames.h"
#include "core/HarbexException.h"
#include "host/IEnvironment.h"
#include "host/Service.h"
#include "services/AccessToken.h"
#include "ui/html/ScriptValues.h"

#include <functional>
#include <optional>

namespace vora::dom {
namespace {

using namespace vora::commands;

struct Failure {
    HarbexErrorCode code;
    IKZString* text;
};

// Runs the work of one function, and logs what it throws.
std::optional<Failure> Attempt(const char* function, const std::function<void()>& work)
{
    try {
        work();
        return std::nullopt;
    } catch (const HarbexException& error) {
        const std::string name = GetErrorCodeStr(error.GetErrorCode());
        LogError("%s: %s (%@)", function, name, error.GetMessage());
        return Failure{error.GetErrorCode(), IKZString::Create(name)};
    } catch (...) {
        LogError("%s: %s", function, kExcpUnknownException);
        return Failure{HarbexErrorCode_unknown, IKZString::Create(kExcpUnknownException)};
    }
}

IKZString* AnswerText(const char* function, const std::function<IKZString*()>& work)
{
    IKZString* text = nullptr;
    const std::optional<Failure> failure = Attempt(function, [&] { text = work(); });
    return failure ? failure->text : text;
}

int AnswerCode(const char* function, const std::function<int()>& work)
{
    int code = 0;
    const std::optional<Failure> failure = Attempt(function, [&] { code = work(); });
    return failure ? failure->code : code;
}

template <class Command>
Command* Executed(Command* command)
{
    command->Execute();
    return command;
}

template <class Command>
Command* Succeeded(Command* command)
{
    HarbexException::Assert(command->Execute() == HarbexErrorCode_success, HarbexErrorCode_internalError,
                            "result != HarbexErrorCode_success");
    return command;
}

IKZSet* ReadIds(IKZString* filter)
{
    IKZMutableSet* ids = IKZMutableSet::Create();
    if (!filter->IsEmpty()) {
        IKZList* list = KZDynamicCast<IKZList>(JSON::Read(filter));
        KZNullPtr::CheckNotNull(list);
        for (auto* id : Each<IKZType>(list))
            ids->Add(KZDynamicCast<IKZString>(id));
    }
    return ids;
}

IKZString* FindPathKey(IKZString* keyword)
{
    using namespace services::host;
    return KZDynamicCast<IKZString>(MakeObject({{"userData"_kz, USER_DATA_PATH},
                                                {"commonFiles"_kz, COMMON_FILES_PATH},
                                                {"myDocuments"_kz, MY_DOCUMENTS_PATH},
                                                {"application"_kz, APPLICATION_PATH},
                                                {"extension"_kz, APPLICATION_PATH},
                                                {"hostApplication"_kz, HOST_APPLICATION_PATH}})
                                        ->Get(keyword));
}

} // namespace

HarbexClassJS* HarbexClassJS::getInstance(IServiceContext* context)
{
    static HarbexClassJS s_instance;
    s_instance.m_context = context;
    s_instance.m_preferences = context->GetService<services::harbex::IPreferencesService>();
    return &s_instance;
}

IKZString* HarbexClassJS::processFetchAccessTokenEvent(const event::Event& event)
{
    const std::optional<std::string> answer = services::harbex::ReadAccessTokenAnswer(event.data);
    if (!answer)
        KZNullPtr::Throw();
    return EventToJSON(event, *answer);
}

int HarbexClassJS::getSkelwinOptInState() const
{
    return m_preferences->GetSkelwinOptInState()->IntValue();
}

IKZString* HarbexClassJS::getSkelwinEnvironment() const
{
    return AnswerText("getSkelwinEnvironment", [&] {
        return JSON::Write(MakeObject({{"productFamily"_kz, m_preferences->GetSkelwinProductFamily()},
                                       {"userGuid"_kz, m_preferences->GetSkelwinGUID()}}));
    });
}

IKZString* HarbexClassJS::ydmConnect(IKZString* callerId) const
{
    return AnswerText("ydmConnect", [&] { return Executed(CmdYDMConnect::Command(m_context, callerId))->GetResult(); });
}

int HarbexClassJS::ydmDisconnect(IKZString* callerId, IKZString* reference) const
{
    return AnswerCode("ydmDisconnect",
                      [&] { return Executed(CmdYDMDisconnect::Command(m_context, callerId, reference))->GetStatus(); });
}

IKZString* HarbexClassJS::ydmFetchAccounts(IKZString* callerId, IKZString* reference, IKZString* clientId) const
{
    return AnswerText("ydmFetchAccounts", [&] {
        return Executed(CmdYDMFetchAccounts::Command(m_context, reference, callerId, clientId))->GetAccounts();
    });
}

int HarbexClassJS::ydmFetchAccessToken(IKZString* callerId, IKZString* reference, IKZString* clientId,
                                       IKZString* clientSecret, IKZString* userAccountGuid,
                                       IKZString* serviceAccountGuid, IKZString* scope) const
{
    return AnswerCode("ydmFetchAccessToken", [&] {
        auto* command = CmdYDMFetchAccessToken::Command(m_context, reference, callerId, clientId, clientSecret,
                                                        userAccountGuid, serviceAccountGuid, scope);
        LogInfo("TEST-YDMLIB-PERFORMANCE, HARBEX, Before CmdYDMFetchAccessToken executing");
        command->Execute();
        LogInfo("TEST-YDMLIB-PERFORMANCE, HARBEX, After CmdYDMFetchAccessToken executing");
        return command->GetStatus();
    });
}

int HarbexClassJS::ydmSetProxyCredentials(IKZString* callerId, IKZString* userName, IKZString* password) const
{
    return AnswerCode("ydmSetProxyCredentials", [&] {
        return Executed(CmdYDMSetProxyCredentials::Command(m_context, callerId, userName, password))->GetStatus();
    });
}

IKZString* HarbexClassJS::dumpInstallationInfo() const
{
    return AnswerText("dumpInstallationInfo",
                      [&] { return Executed(CmdDumpInstallationInfo::Command(m_context))->GetDumpPath(); });
}

IKZString* HarbexClassJS::initResourceBundle(IKZString* callerId) const
{
    return AnswerText("initResourceBundle", [&] {
        return TextsToJSON(Executed(CmdGetLocalizedValues::Command(m_context, callerId))->GetLocalizedValues());
    });
}

IKZString* HarbexClassJS::getLocalizedValues(IKZString* callerId) const
{
    return AnswerText("getLocalizedValues", [&] {
        return TextsToJSON(Succeeded(CmdGetLocalizedValues::Command(m_context, callerId))->GetLocalizedValues());
    });
}

IKZString* HarbexClassJS::getExtensions(IKZString* filter) const
{
    return AnswerText("getExtensions", [&] {
        return ExtensionsToJSON(Executed(CmdGetExtensions::Command(m_context, ReadIds(filter)))->GetExtensions());
    });
}

IKZString* HarbexClassJS::getHostCapabilities(IKZString* callerId) const
{
    constexpr const char* kFunction = "getHostCapabilities";
    return AnswerText(kFunction, [&] {
        auto* command = CmdGetHostCapabilities::Command(m_context, callerId);
        // A host that cannot say has none of the capabilities, and the map says so.
        Attempt(kFunction, [&] { command->Execute(); });
        return JSON::Write(command->GetResultMap());
    });
}

IKZString* HarbexClassJS::getHostEnvironment(IKZString* callerId) const
{
    return AnswerText("getHostEnviroment", [&] {
        const auto* command = Executed(CmdGetHostEnvironment::Command(m_context, callerId));
        return JSON::Write(MakeObject({{"appId"_kz, command->GetAppId()},
                                       {"appLocale"_kz, command->GetAppLocale()},
                                       {"appName"_kz, command->GetAppName()},
                                       {"appUILocale"_kz, command->GetAppUILocale()},
                                       {"isAppOnline"_kz, command->IsAppOnline()},
                                       {"appVersion"_kz, command->GetAppVersion()},
                                       {"appSkinInfo"_kz, SkinToObject(command->GetSkinInfo())}}));
    });
}

IKZString* HarbexClassJS::getSystemPath(IKZString* callerId, IKZString* keyword) const
{
    IKZString* key = FindPathKey(keyword);
    if (!key)
        return "Invalid Input Params"_kz;
    return AnswerText("getSystemPath",
                      [&] { return Succeeded(CmdGetSystemPath::Command(m_context, callerId, key))->GetPath(); });
}

IKZString* HarbexClassJS::getNetworkPreferences(IKZString* callerId) const
{
    return AnswerText("getNetworkPreferences", [&] {
        const auto* command = Succeeded(CmdGetNetworkPreferences::Command(m_context, callerId));
        return JSON::Write(MakeObject({{"isAppOnline"_kz, command->IsAppOnline()},
                                       {"isUserOnline"_kz, command->GetUserOnlinePreference()},
                                       {"isAdminOnline"_kz, command->GetAdminOnlinePreference()}}));
    });
}

IKZString* HarbexClassJS::checkLoadingQueue(IKZString* stageManagerId) const
{
    return AnswerText("checkLoadingQueue", [&] {
        const auto* command = Executed(CmdCheckLoadingQueue::Command(m_context, stageManagerId));
        IKZMutableList* queue = IKZMutableList::Create();
        for (const Service* record : command->GetQueuedServices())
            queue->Add(MakeObject({{"extensionID"_kz, IKZString::Create(record->id)},
                                   {"startupParams"_kz, IKZString::Create(record->startupParams)}}));
        return JSON::Write(queue);
    });
}

int HarbexClassJS::requestOpenExtension(IKZString* callerId, IKZString* targetId, IKZString* startupParams) const
{
    return AnswerCode("requestOpenExtension", [&] {
        return CmdLoadExtension::Command(m_context, callerId, targetId, startupParams)->Execute();
    });
}

IKZString* HarbexClassJS::evalScript(IKZString* callerId, IKZString* script, IKZString* internalId) const
{
    IKZString* result = IKZString::Create(kEvalScriptError);
    Attempt("evalScript", [&] {
        result = Succeeded(CmdEvalRawScript::Command(m_context, callerId, script, internalId))->GetResult();
    });
    return result;
}

int HarbexClassJS::dispatchEvent(IKZString* type, IKZString* scope, IKZString* appId, IKZString* extensionId,
                                 IKZString* data) const
{
    return AnswerCode("dispatchEvent", [&] {
        return CmdDispatchEvent::Command(m_context, type, scope, appId, extensionId, data)->Execute();
    });
}

} // namespace vora::dom
