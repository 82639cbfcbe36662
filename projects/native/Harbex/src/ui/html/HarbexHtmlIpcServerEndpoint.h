#pragma once

#include "core/IService.h"
#include "html-engine/QEXHtmlEngineIpc.h"
#include "ui/html/EventContexts.h"

namespace vora::dom {
class HarbexClassJS;
}

namespace vora::services::ui::html {

// Serves QEXHtmlEngineIpcServerProtocol for one extension. The link keeps it alive through a call that unloads the
// extension; it has been stopped by then, and a stopped endpoint never touches its extension.
class HarbexHtmlIpcServerEndpoint : public std::enable_shared_from_this<HarbexHtmlIpcServerEndpoint> {
public:
    static std::shared_ptr<HarbexHtmlIpcServerEndpoint> Create(IHtmlExtension& extension, IServiceContext* context,
                                                               platform::Link& link);
    HarbexHtmlIpcServerEndpoint(IHtmlExtension& extension, IServiceContext* context);

    // From now on calls have no effect and get a fixed answer.
    void stop() { m_stop = true; }
    // Works after stop, too.
    bool removeAllEventListeners();
    // Activates the extension's window on a later pass of the main loop. A modal session must not run inside a call
    // of the engine, which would wait, and draw nothing, until the dialog is over.
    void clientBrowserInitialized();

private:
    using Text = html_engine::Text;

    template <class Result, class... Args>
    void Serve(platform::Link& link, platform::LinkMethod<Result(Args...)> method, auto handler);
    template <class Result, class... Args>
    void ServeFromScriptApi(platform::Link& link, platform::LinkMethod<Result(Args...)> method, auto function);
    void ServeScriptApi(platform::Link& link);
    void ServeEvents(platform::Link& link);
    void ServeEngine(platform::Link& link);

    IKZString* CallerId() const;
    bool dispatchEvent(std::vector<Text> fields);
    void evalScript(Text script, const Text& internalId);
    html_engine::Pair getExtensionDimensions() const;
    void render(uint32_t surfaceId);

    IHtmlExtension& m_htmlExtension;
    dom::HarbexClassJS* m_jsDom;
    EventContexts m_contexts;
    bool m_stop = false;
};

} // namespace vora::services::ui::html
