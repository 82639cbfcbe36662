#pragma once

#include "commands/ResultBuilder.h"
#include "core/IService.h"

#include <limits>
#include <vector>

namespace vora::commands {

// One request of an extension, without its header arguments.
struct Call {
    IServiceContext* context;
    IKZString* callerId;
    IKZString* name;
    std::vector<IKZString*> arguments;
    harbex::util::ResultBuilder& answer;
};

struct CallHandler {
    static constexpr size_t kAny = std::numeric_limits<size_t>::max();
    // How a failure is logged.
    enum class Failures { Warning, Error };

    // Runs the command and writes the answer of a success. A failure is an exception.
    void (*handle)(const Call& call);
    size_t minArguments = 0;
    size_t maxArguments = kAny;
    Failures failures = Failures::Warning;
};

// A name that the library does not know is a function of the caller's host script.
const CallHandler& FindCallHandler(std::string_view name);

} // namespace vora::commands
