#pragma once

#include "HarbexErrors.h"
#include "core/Foundation.h"

namespace vora::internal {

// A failure whose code becomes the result of the exported function that it interrupts.
class HarbexException : public KZException {
public:
    HarbexException(HarbexErrorCode code, IKZString* message) : KZException(message), m_code(code) {}

    HarbexErrorCode GetErrorCode() const { return m_code; }

    [[noreturn]] static void Throw(HarbexErrorCode code, const char* format, ...);
    [[noreturn]] static void InvalidParameter(const char* format, ...);

    template <typename... Arguments>
    static void Assert(bool condition, HarbexErrorCode code, const char* format, Arguments... arguments)
    {
        if (!condition)
            Throw(code, format, arguments...);
    }

private:
    HarbexErrorCode m_code;
};

} // namespace vora::internal

namespace vora {
using internal::HarbexException;
}
