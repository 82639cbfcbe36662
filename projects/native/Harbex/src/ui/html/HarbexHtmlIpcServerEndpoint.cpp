#include "ui/html/HarbexHtmlIpcServerEndpoint.h"

#include "platform/Clipboard.h"
#include "platform/RunLoop.h"
#include "ui/html/HarbexClassJS.h"
#include "ui/html/HarbexHtmlView.h"
#include "ui/html/IHtmlExtension.h"
#include "ui/window/INativeWindow.h"

namespace vora::services::ui::html {
namespace {

namespace Server = html_engine::Server;
using dom::HarbexClassJS;
using Endpoint = HarbexHtmlIpcServerEndpoint;
using platform::Link;
using platform::LinkError;
using platform::LinkMethod;

template <class Result>
Result StoppedAnswer()
{
    if constexpr (std::is_same_v<Result, html_engine::Text>)
        return "junk";
    else if constexpr (std::is_same_v<Result, html_engine::Pair>)
        return {1.0, 1.0};
    else
        return Result();
}

// Lets go of the text's bytes once they are converted, so that a large call holds one copy of it the fewer.
IKZString* Converted(html_engine::Text& text)
{
    IKZString* string = IKZString::Create(text);
    html_engine::Text().swap(text);
    return string;
}

} // namespace

Endpoint::HarbexHtmlIpcServerEndpoint(IHtmlExtension& extension, IServiceContext* context)
    : m_htmlExtension(extension),
      m_jsDom(HarbexClassJS::getInstance(context)),
      m_contexts(context->GetService<event::IEventManager>())
{
}

std::shared_ptr<Endpoint> Endpoint::Create(IHtmlExtension& extension, IServiceContext* context, Link& link)
{
    auto endpoint = std::make_shared<Endpoint>(extension, context);
    endpoint->ServeScriptApi(link);
    endpoint->ServeEvents(link);
    endpoint->ServeEngine(link);
    return endpoint;
}

template <class Result, class... Args>
void Endpoint::Serve(Link& link, LinkMethod<Result(Args...)> method, auto handler)
{
    link.Serve(method, [self = shared_from_this(), handler](Args... arguments) -> Result {
        return self->m_stop ? StoppedAnswer<Result>() : handler(std::move(arguments)...);
    });
}

// For the functions of the script API that take the caller's id and then the texts of the call.
template <class Result, class... Args>
void Endpoint::ServeFromScriptApi(Link& link, LinkMethod<Result(Args...)> method, auto function)
{
    Serve(link, method, [this, function](Args... texts) {
        const auto result = std::invoke(function, m_jsDom, CallerId(), Converted(texts)...);
        if constexpr (std::is_same_v<Result, Text>)
            return ToUTF8(result);
        else
            return static_cast<Result>(result);
    });
}

void Endpoint::ServeScriptApi(Link& link)
{
    ServeFromScriptApi(link, Server::getHostCapabilities, &HarbexClassJS::getHostCapabilities);
    ServeFromScriptApi(link, Server::getHostEnvironment, &HarbexClassJS::getHostEnvironment);
    ServeFromScriptApi(link, Server::getNetworkPreferences, &HarbexClassJS::getNetworkPreferences);
    ServeFromScriptApi(link, Server::getSystemPath, &HarbexClassJS::getSystemPath);
    ServeFromScriptApi(link, Server::initResourceBundle, &HarbexClassJS::initResourceBundle);
    ServeFromScriptApi(link, Server::requestOpenExtension, &HarbexClassJS::requestOpenExtension);
    ServeFromScriptApi(link, Server::ydmConnect, &HarbexClassJS::ydmConnect);
    ServeFromScriptApi(link, Server::ydmDisconnect, &HarbexClassJS::ydmDisconnect);
    ServeFromScriptApi(link, Server::ydmFetchAccessToken, &HarbexClassJS::ydmFetchAccessToken);
    ServeFromScriptApi(link, Server::ydmFetchAccounts, &HarbexClassJS::ydmFetchAccounts);
    ServeFromScriptApi(link, Server::ydmSetProxyCredentials, &HarbexClassJS::ydmSetProxyCredentials);
    Serve(link, Server::dumpInstallationInfo, [this] { return ToUTF8(m_jsDom->dumpInstallationInfo()); });
    Serve(link, Server::getExtensions,
          [this](Text filter) { return ToUTF8(m_jsDom->getExtensions(Converted(filter))); });
    Serve(link, Server::evalScript, std::bind_front(&Endpoint::evalScript, this));
    Serve(link, Server::closeExtension, [this] { m_htmlExtension.GetNativeWindow()->CloseWindow(); });
}

void Endpoint::ServeEvents(Link& link)
{
    Serve(link, Server::dispatchEvent, std::bind_front(&Endpoint::dispatchEvent, this));
    Serve(link, Server::addEventListener, [this](const Text& type, const Text& callbackName) {
        m_contexts.Add({&m_htmlExtension, callbackName, type});
        return true;
    });
    Serve(link, Server::removeEventListener, [this](const Text& type, const Text& callbackName) {
        m_contexts.Remove(type, callbackName);
        return true;
    });
    link.Serve(Server::removeAllEventListeners,
               std::bind_front(&Endpoint::removeAllEventListeners, shared_from_this()));
}

void Endpoint::ServeEngine(Link& link)
{
    Serve(link, Server::clientEndpointIsAvailable, [this] { m_htmlExtension.ConnectClientEndpoint(); });
    Serve(link, Server::clientBrowserInitialized, [this] { clientBrowserInitialized(); });
    Serve(link, Server::getExtensionMainPath, [this] { return Text(m_htmlExtension.GetExtensionData().mainUTF8Path); });
    Serve(link, Server::getExtensionFolder, [this] { return m_htmlExtension.GetFolder(); });
    Serve(link, Server::getExtensionDimensions, [this] { return getExtensionDimensions(); });
    Serve(link, Server::render, std::bind_front(&Endpoint::render, this));
    Serve(link, Server::heartbeat, [] {});
    Serve(link, Server::getClipboardText, platform::ClipboardText);
    Serve(link, Server::setClipboardText, platform::SetClipboardText);
}

IKZString* Endpoint::CallerId() const
{
    return IKZString::Create(m_htmlExtension.GetExtensionData().extensionId);
}

bool Endpoint::removeAllEventListeners()
{
    m_contexts.RemoveAll();
    return true;
}

bool Endpoint::dispatchEvent(std::vector<Text> fields)
{
    if (fields.size() < 4)
        throw LinkError("an event needs a type, a scope, an application id and an extension id");
    fields.resize(5);
    const auto field = [&](size_t index) { return Converted(fields[index]); };
    return m_jsDom->dispatchEvent(field(0), field(1), field(2), field(3), field(4)) == HarbexErrorCode_success;
}

void Endpoint::evalScript(Text script, const Text& internalId)
{
    IKZString* result = m_jsDom->evalScript(CallerId(), Converted(script), IKZString::Create(internalId));
    if (!m_stop)
        m_htmlExtension.GetClientEndpoint().CallJavaScript(internalId, ToUTF8(result), HarbexClassJS::kEvalScriptError);
}

html_engine::Pair Endpoint::getExtensionDimensions() const
{
    const platform::Size size = m_htmlExtension.GetHtmlView()->GetSize();
    return {size.width, size.height};
}

void Endpoint::render(uint32_t surfaceId)
{
    const std::optional<pid_t> engine = m_htmlExtension.GetEngineId();
    if (!engine || !m_htmlExtension.GetHtmlView()->SetSurface(*engine, surfaceId))
        throw LinkError("no usable surface has the id " + std::to_string(surfaceId));
}

void Endpoint::clientBrowserInitialized()
{
    platform::PerformOnMainThread([self = shared_from_this()] {
        if (!self->m_stop)
            self->m_htmlExtension.ActivateWindow();
    });
}

} // namespace vora::services::ui::html
