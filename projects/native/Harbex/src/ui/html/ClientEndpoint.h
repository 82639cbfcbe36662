#pragma once

#include "core/Foundation.h"
#include "html-engine/QEXHtmlEngineIpc.h"
#include "platform/Task.h"

namespace vora::services::ui::html {

// The engine's side of the link, as a value. The engine's own calls are served while one of these waits, and may
// unload the extension: so call through a copy, and expect the extension to be gone afterwards.
class ClientEndpoint {
public:
    // Not connected.
    ClientEndpoint() = default;
    ClientEndpoint(std::shared_ptr<platform::Link> link, std::weak_ptr<const platform::Task> engine)
        : m_link(std::move(link)), m_engine(std::move(engine))
    {
    }

    explicit operator bool() const { return m_link != nullptr; }

    // Throws platform::LinkError. An engine that does not answer is ended, which its monitor then reports.
    template <class Result, class... Args>
    Result Call(platform::LinkMethod<Result(Args...)> method, std::type_identity_t<Args>... arguments) const
    {
        try {
            return m_link->Call(method, std::move(arguments)...);
        } catch (const platform::LinkLost&) {
            m_link->Invalidate();
            if (const auto engine = m_engine.lock())
                engine->Kill();
            throw;
        }
    }

    // For calls that may be lost: without a connection, or after logging a failure, answers an empty value.
    template <class Result, class... Args>
    Result Send(platform::LinkMethod<Result(Args...)> method, std::type_identity_t<Args>... arguments) const
    {
        try {
            if (m_link)
                return Call(method, std::move(arguments)...);
        } catch (const platform::LinkError&) {
            LogError("QEXHtmlEngine helper application unexpectedly quit");
        }
        return Result();
    }

    // Gives the text to the page's function. A text that is more than the link carries is left out, and the function
    // gets `failure` in its place, if there is one.
    void CallJavaScript(const std::string& functionName, std::string text, const std::string& failure = {}) const
    {
        const size_t size = text.size();
        try {
            if (m_link)
                Call(html_engine::Client::callJavaScript, functionName, std::move(text));
            return;
        } catch (const platform::LinkTooLarge& error) {
            LogWarn("Unable to pass %lld bytes to a page: %s", static_cast<long long>(size), error.what());
        } catch (const platform::LinkError&) {
            LogError("QEXHtmlEngine helper application unexpectedly quit");
            return;
        }
        if (!failure.empty())
            Send(html_engine::Client::callJavaScript, functionName, failure);
    }

private:
    std::shared_ptr<platform::Link> m_link;
    std::weak_ptr<const platform::Task> m_engine;
};

} // namespace vora::services::ui::html
