#pragma once

#include "Harbex.h"
#include "core/Foundation.h"

namespace vora::services::extensioncalls::commands {

// A failure that also chooses the status which the extension sees in its answer.
class CommandException : public KZException {
public:
    CommandException(HarbexRequestResult result, HarbexErrorCode code, IKZString* message)
        : KZException(message), m_code(code), m_result(result)
    {
    }

    template <class... Args>
    [[noreturn]] static void Throw(HarbexRequestResult result, HarbexErrorCode code, const char* format,
                                   const Args&... args)
    {
        throw CommandException(result, code, IKZString::FormatRef(format, args...));
    }

    HarbexErrorCode GetErrorCode() const { return m_code; }
    HarbexRequestResult GetRequestResult() const { return m_result; }

private:
    HarbexErrorCode m_code;
    HarbexRequestResult m_result;
};

} // namespace vora::services::extensioncalls::commands

namespace vora::commands {
using services::extensioncalls::commands::CommandException;
}
