#pragma once

#include "core/Foundation.h"

#include <harbex/Harbex.h>

namespace vora::services::extensioncalls::commands {

// A failure that also chooses the status which the extension sees in its answer.
class CommandException : public KZException {
public:
    CommandException(HarbexRequestResult result, HarbexErrorCode code, IKZString* message);

    [[noreturn]] static void Throw(HarbexRequestResult result, HarbexErrorCode code, const char* format, ...);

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
