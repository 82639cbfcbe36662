#include "commands/CmdYDMConnect.h"
#include "commands/CmdYDMDisconnect.h"
#include "commands/CmdYDMFetchAccessToken.h"
#include "commands/CmdYDMFetchAccounts.h"
#include "commands/CmdYDMSetProxyCredentials.h"

#include "commands/CommandChecks.h"
#include "services/IDYServiceManager.h"

// The arguments of these commands include secrets. Nothing but the extension's id may reach the log.
namespace vora::commands {
namespace {

using services::dyi::IDYServiceManager;

bool IsBlank(IKZString* text)
{
    return !text || IKZString::Create(text)->Trim()->IsEmpty();
}

// One request to the launcher, whose status is kept.
template <class Interface>
class SignInCommand : public Interface {
public:
    HarbexErrorCode Execute() override
    {
        m_status = Send(*m_serviceManager, m_extensionId);
        return HarbexErrorCode_success;
    }

protected:
    SignInCommand(IServiceContext* context, IKZString* extensionId) : m_extensionId(extensionId)
    {
        Require(context, "context not set");
        m_serviceManager = context->GetService<IDYServiceManager>();
    }

    virtual int Send(IDYServiceManager& launcher, IKZString* extensionId) = 0;

    int m_status = 1;

private:
    KZRef<IDYServiceManager> m_serviceManager;
    KZRef<IKZString> m_extensionId;
};

class CmdYDMConnectImpl final : public SignInCommand<CmdYDMConnect> {
public:
    CmdYDMConnectImpl(IServiceContext* context, IKZString* extensionId) : SignInCommand(context, extensionId)
    {
        RequireText(extensionId, "CmdYDMConnectImpl, extensionID not specified");
    }

    IKZString* GetResult() const override { return m_reference; }
    int GetStatus() const override { return m_status; }

private:
    int Send(IDYServiceManager& launcher, IKZString* extensionId) override
    {
        LogInfo("YDMConnectRequest, ExtensionId = '%@'", extensionId);
        return launcher.YDMConnect(extensionId, m_reference);
    }

    KZRef<IKZMutableString> m_reference = IKZMutableString::Create();
};

class CmdYDMDisconnectImpl final : public SignInCommand<CmdYDMDisconnect> {
public:
    CmdYDMDisconnectImpl(IServiceContext* context, IKZString* extensionId, IKZString* reference)
        : SignInCommand(context, extensionId), m_reference(reference)
    {
        RequireText(extensionId, "CmdYDMDisconnectImpl, extensionID not specified");
        Require(reference, "CmdYDMDisconnectImpl, ydmRef not specified");
    }

    int GetStatus() const override { return m_status; }

private:
    int Send(IDYServiceManager& launcher, IKZString* extensionId) override
    {
        LogInfo("YDMDisconnectRequest, ExtensionId = '%@'", extensionId);
        return launcher.YDMDisconnect(extensionId, m_reference);
    }

    KZRef<IKZString> m_reference;
};

struct TokenRequest {
    KZRef<IKZString> reference;
    KZRef<IKZString> clientId;
    KZRef<IKZString> clientSecret;
    KZRef<IKZString> userAccountGuid;
    KZRef<IKZString> serviceAccountGuid;
    KZRef<IKZString> scope;
};

class CmdYDMFetchAccessTokenImpl final : public SignInCommand<CmdYDMFetchAccessToken> {
public:
    CmdYDMFetchAccessTokenImpl(IServiceContext* context, IKZString* extensionId, TokenRequest request)
        : SignInCommand(context, extensionId), m_request(std::move(request))
    {
        RequireText(extensionId, "CmdYDMFetchAccessTokenImpl, extensionID not specified");
    }

    int GetStatus() const override { return m_status; }

private:
    int Send(IDYServiceManager& launcher, IKZString* extensionId) override
    {
        LogInfo("YDMFetchAccessTokenRequest, ExtensionId = '%@'", extensionId);
        return launcher.YDMFetchAccessToken(extensionId, m_request.reference, m_request.clientId,
                                            m_request.clientSecret, m_request.userAccountGuid,
                                            m_request.serviceAccountGuid, m_request.scope);
    }

    TokenRequest m_request;
};

class CmdYDMFetchAccountsImpl final : public SignInCommand<CmdYDMFetchAccounts> {
public:
    CmdYDMFetchAccountsImpl(IServiceContext* context, IKZString* reference, IKZString* extensionId, IKZString* clientId)
        : SignInCommand(context, extensionId), m_reference(reference), m_clientId(clientId)
    {
        RequireText(extensionId, "CmdYDMFetchAccountsImpl, extensionID not specified");
    }

    IKZString* GetAccounts() const override { return m_accounts; }
    int GetCode() const override { return m_status; }

private:
    int Send(IDYServiceManager& launcher, IKZString* extensionId) override
    {
        LogInfo("YDMFetchAccountsImpl, ExtensionId = '%@'", extensionId);
        return launcher.YDMFetchAccounts(extensionId, m_reference, m_clientId, m_accounts);
    }

    KZRef<IKZString> m_reference;
    KZRef<IKZString> m_clientId;
    KZRef<IKZMutableString> m_accounts = IKZMutableString::Create();
};

class CmdYDMSetProxyCredentialsImpl final : public SignInCommand<CmdYDMSetProxyCredentials> {
public:
    CmdYDMSetProxyCredentialsImpl(IServiceContext* context, IKZString* extensionId, IKZString* userName,
                                  IKZString* password)
        : SignInCommand(context, extensionId), m_userName(userName), m_password(password)
    {
        Require(!IsBlank(extensionId), "CmdYDMSetProxyCredentialsImpl, extensionId not specified");
        Require(!IsBlank(userName), "CmdYDMSetProxyCredentialsImpl, proxyUsername not specified");
        Require(password, "CmdYDMSetProxyCredentialsImpl, proxyPassword not specified");
    }

    int GetStatus() const override { return m_status; }

private:
    int Send(IDYServiceManager& launcher, IKZString* extensionId) override
    {
        return launcher.YDMSetProxyCredentials(extensionId, m_userName, m_password);
    }

    KZRef<IKZString> m_userName;
    KZRef<IKZString> m_password;
};

} // namespace

CmdYDMConnect* CmdYDMConnect::Command(IServiceContext* context, IKZString* extensionId)
{
    return MakeAutoReleased<CmdYDMConnectImpl>(context, extensionId);
}

CmdYDMDisconnect* CmdYDMDisconnect::Command(IServiceContext* context, IKZString* extensionId, IKZString* reference)
{
    return MakeAutoReleased<CmdYDMDisconnectImpl>(context, extensionId, reference);
}

CmdYDMFetchAccessToken* CmdYDMFetchAccessToken::Command(IServiceContext* context, IKZString* reference,
                                                        IKZString* extensionId, IKZString* clientId,
                                                        IKZString* clientSecret, IKZString* userAccountGuid,
                                                        IKZString* serviceAccountGuid, IKZString* scope)
{
    return MakeAutoReleased<CmdYDMFetchAccessTokenImpl>(
        context, extensionId,
        TokenRequest{reference, clientId, clientSecret, userAccountGuid, serviceAccountGuid, scope});
}

CmdYDMFetchAccounts* CmdYDMFetchAccounts::Command(IServiceContext* context, IKZString* reference,
                                                  IKZString* extensionId, IKZString* clientId)
{
    return MakeAutoReleased<CmdYDMFetchAccountsImpl>(context, reference, extensionId, clientId);
}

CmdYDMSetProxyCredentials* CmdYDMSetProxyCredentials::Command(IServiceContext* context, IKZString* extensionId,
                                                              IKZString* userName, IKZString* password)
{
    return MakeAutoReleased<CmdYDMSetProxyCredentialsImpl>(context, extensionId, userName, password);
}

} // namespace vora::commands
