#include "services/IYDMService.h"

#include "commands/CmdYDMConnect.h"
#include "commands/CmdYDMDisconnect.h"
#include "commands/CmdYDMFetchAccessToken.h"
#include "commands/CmdYDMFetchAccounts.h"
#include "commands/CmdYDMSetProxyCredentials.h"
#include "core/HarbexException.h"
#include "core/ResourceUtility.h"
#include "event/IEventManager.h"
#include "services/AccessToken.h"

namespace vora::services::harbex {
namespace {

using namespace commands;

constexpr int kNoProxyUser = 1;

void Require(bool isGiven, const char* name)
{
    HarbexException::Assert(isGiven, HarbexErrorCode_invalidParam, "YDMService, %s not specified", name);
}

IKZString* RequiredText(const char* text, const char* name)
{
    Require(text, name);
    return IKZString::Create(text);
}

template <class Cmd, class... Texts>
Cmd* Run(IServiceContext* context, Texts*... texts)
{
    Cmd* command = Cmd::Command(context, texts...);
    command->Execute();
    return command;
}

class YDMService final : public IYDMService {
public:
    void Activate(IServiceContext* context) override
    {
        context->GetService<event::IEventManager>()->AddEventListener(
            event::EVENT_TYPE_VORA_INTERNAL_FETCH_ACCESS_TOKEN, OnToken, this);
        m_context = context;
    }

    void Deactivate(IServiceContext* context) override
    {
        m_context.Reset();
        context->GetService<event::IEventManager>()->RemoveEventListener(
            event::EVENT_TYPE_VORA_INTERNAL_FETCH_ACCESS_TOKEN, OnToken, this);
    }

    int Connect(const char* inCallerID, const char** outHarbexYDMRef) override
    {
        IKZString* callerId = RequiredText(inCallerID, "inCallerID");
        Require(outHarbexYDMRef, "outHarbexYDMRef");
        const auto* command = Run<CmdYDMConnect>(m_context, callerId);
        m_reference = ToUTF8(command->GetResult());
        *outHarbexYDMRef = m_reference.c_str();
        return command->GetStatus();
    }

    int Disconnect(const char* inCallerID, const char* inHarbexYDMRef) override
    {
        IKZString* callerId = RequiredText(inCallerID, "inCallerID");
        IKZString* reference = RequiredText(inHarbexYDMRef, "inHarbexYDMRef");
        return Run<CmdYDMDisconnect>(m_context, callerId, reference)->GetStatus();
    }

    int FetchAccounts(const char* inCallerID, const char* inHarbexYDMRef, const char* inClientID,
                      const char** outAccounts) override
    {
        IKZString* callerId = RequiredText(inCallerID, "inCallerID");
        IKZString* reference = RequiredText(inHarbexYDMRef, "inHarbexYDMRef");
        IKZString* clientId = RequiredText(inClientID, "inClientID");
        Require(outAccounts, "outAccounts");
        const auto* command = Run<CmdYDMFetchAccounts>(m_context, reference, callerId, clientId);
        m_accounts = ToUTF8(command->GetAccounts());
        *outAccounts = m_accounts.c_str();
        return command->GetCode();
    }

    int FetchAccessToken(const char* inCallerID, const char* inHarbexYDMRef, const char* inClientID,
                         const char* inClientSecret, const char* inUserAccountGUID, TokenCallback inCallback,
                         const char* inServiceAccountGUID, const char* inScope) override
    {
        IKZString* callerId = RequiredText(inCallerID, "inCallerID");
        IKZString* reference = RequiredText(inHarbexYDMRef, "inHarbexYDMRef");
        IKZString* clientId = RequiredText(inClientID, "inClientID");
        IKZString* clientSecret = RequiredText(inClientSecret, "inClientSecret");
        IKZString* userAccount = RequiredText(inUserAccountGUID, "inUserAccountGUID");
        Require(inCallback, "inCallback");
        IKZString* serviceAccount = IKZString::Create(OrEmpty(inServiceAccountGUID));
        IKZString* scope = IKZString::Create(OrEmpty(inScope));
        m_tokenCallback = inCallback;
        const auto* command = Run<CmdYDMFetchAccessToken>(m_context, reference, callerId, clientId, clientSecret,
                                                          userAccount, serviceAccount, scope);
        return command->GetStatus();
    }

    int SetProxyCredentials(const char* inCallerID, const char* inProxyUserName, const char* inProxyPassword) override
    {
        IKZString* callerId = RequiredText(inCallerID, "inCallerID");
        IKZString* userName = RequiredText(inProxyUserName, "inProxyUserName");
        IKZString* password = RequiredText(inProxyPassword, "inProxyPassword");
        if (userName->Trim()->IsEmpty())
            return kNoProxyUser;
        return Run<CmdYDMSetProxyCredentials>(m_context, callerId, userName, password)->GetStatus();
    }

private:
    static void OnToken(const event::Event* event, void* self)
    {
        const TokenCallback callback = static_cast<YDMService*>(self)->m_tokenCallback;
        if (const auto answer = callback ? ReadAccessTokenAnswer(event->data) : std::nullopt)
            callback(answer->c_str());
    }

    KZRef<IServiceContext> m_context;
    TokenCallback m_tokenCallback = nullptr;
    std::string m_reference;
    std::string m_accounts;
};

} // namespace

IYDMService* IYDMService::Service()
{
    return MakeAutoReleased<YDMService>();
}

} // namespace vora::services::harbex
