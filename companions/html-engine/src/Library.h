#pragma once

#include "html-engine/QEXHtmlEngineIpc.h"
#include "platform/RunLoop.h"

#include <cstdlib>

namespace html_engine {

// The engine keeps nothing that has to be saved, and taking Chromium apart is slow.
[[noreturn]] inline void Exit(int code)
{
    std::_Exit(code);
}

// The library, as the engine sees it. An engine that loses it ends.
class Library {
public:
    explicit Library(std::shared_ptr<platform::Link> link) : m_link(std::move(link)) {}

    // A call that the library refuses answers an empty value.
    template <class Result, class... Args>
    Result Call(Method<Result(Args...)> method, std::type_identity_t<Args>... arguments) const
    {
        try {
            return CallUnlessTooLarge(method, std::move(arguments)...);
        } catch (const platform::LinkTooLarge&) {
            return Result();
        }
    }

    // As Call, but throws platform::LinkTooLarge when the call or its answer is more than the link carries.
    template <class Result, class... Args>
    Result CallUnlessTooLarge(Method<Result(Args...)> method, std::type_identity_t<Args>... arguments) const
    {
        try {
            return m_link->Call(method, std::move(arguments)...);
        } catch (const platform::LinkLost&) {
            Exit(EXIT_FAILURE);
        } catch (const platform::LinkTooLarge&) {
            throw;
        } catch (const platform::LinkError&) {
            return Result();
        }
    }

    // Ends the engine once the library has its answers.
    [[noreturn]] void Leave() const
    {
        m_link->Flush();
        Exit(EXIT_SUCCESS);
    }

    // The handler may be called in the middle of a call to the library, so it must only look at things.
    template <class Signature>
    void Answer(Method<Signature> method, std::type_identity_t<std::function<Signature>> handler) const
    {
        m_link->Serve(method, std::move(handler));
    }

    // Answers at once and runs the handler from the event loop, in the order of the calls. Chromium would drop
    // input that arrives while the page waits for the library.
    template <class... Args>
    void Obey(Method<void(Args...)> method, std::type_identity_t<std::function<void(Args...)>> handler) const
    {
        m_link->Serve(method, [handler = std::move(handler)](Args... arguments) {
            platform::PerformOnMainThread(std::bind_front(handler, std::move(arguments)...));
        });
    }

private:
    std::shared_ptr<platform::Link> m_link;
};

} // namespace html_engine
