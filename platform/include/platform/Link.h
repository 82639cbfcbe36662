#pragma once

#include "platform/LinkValue.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <sys/types.h>
#include <tuple>

namespace platform {

// A method of a protocol. Caller and server both take its types from here.
template <class Signature>
struct LinkMethod {
    const char* name;
};

// One end of a link between two processes of the same user. Each end registers a name, under which it serves the
// other's calls, and connects to the other's name to make its own. Main thread only.
//
// Calls are served from the main run loop, and also while this end waits for an answer. So anything that a handler
// can do may have happened by the time Call returns.
class Link {
public:
    using Handler = std::function<LinkValues(LinkValues)>;

    // Without `answerLimit`, a call waits for as long as the other process lives.
    static std::shared_ptr<Link> Create(std::optional<std::chrono::milliseconds> answerLimit = {});
    // Removes a name that a process which is gone may have left behind.
    static void Unregister(const std::string& name);

    virtual ~Link() = default;

    [[nodiscard]] virtual bool Register(const std::string& name) = 0;
    // Names the one process that this end talks to. The registered name disappears once it has connected.
    virtual void Admit(pid_t peer) = 0;
    // False unless the admitted process has registered the name.
    [[nodiscard]] virtual bool Connect(const std::string& name) = 0;
    // Waits until the answers given so far have left this process, which may then end.
    virtual void Flush() = 0;
    // Closes the link: calls in both directions fail from now on. Allowed inside a handler.
    virtual void Invalidate() = 0;

    // The handler runs inside an autorelease pool. An exception that leaves it is logged and fails the call.
    virtual void ServeValues(const std::string& method, Handler handler) = 0;
    // Waits for the answer. Throws LinkError.
    virtual LinkValues CallWithValues(const std::string& method, LinkValues arguments) = 0;

    template <class Result, class... Args>
    void Serve(LinkMethod<Result(Args...)> method, std::type_identity_t<std::function<Result(Args...)>> handler)
    {
        ServeValues(method.name, [handler = std::move(handler)](LinkValues arguments) -> LinkValues {
            if constexpr (std::is_void_v<Result>) {
                std::apply(handler, Unpack<Args...>(std::move(arguments)));
                return {};
            } else {
                return Pack(std::apply(handler, Unpack<Args...>(std::move(arguments))));
            }
        });
    }

    template <class Result, class... Args>
    Result Call(LinkMethod<Result(Args...)> method, std::type_identity_t<Args>... arguments)
    {
        LinkValues answer = CallWithValues(method.name, Pack(std::move(arguments)...));
        if constexpr (!std::is_void_v<Result>)
            return std::get<0>(Unpack<Result>(std::move(answer)));
    }

private:
    // A braced list would copy the values, which may be large.
    template <class... Types>
    static LinkValues Pack(Types... values)
    {
        LinkValues packed;
        packed.reserve(sizeof...(Types));
        (packed.push_back(ToLinkValue(std::move(values))), ...);
        return packed;
    }

    template <class... Types>
    static std::tuple<Types...> Unpack(LinkValues values)
    {
        if (values.size() != sizeof...(Types))
            throw LinkError("wrong number of values");
        [[maybe_unused]] auto next = values.begin();
        return {FromLinkValue<Types>(*next++)...};
    }
};

} // namespace platform
