#pragma once

#include "HarbexErrors.h"
#include "core/Foundation.h"

namespace vora::internal {

// A failure whose code becomes the result of the exported function that it interrupts.
class HarbexException : public KZException {
public:
    HarbexException(HarbexErrorCode code, IKZString* message) : KZException(message), m_code(code) {}

    HarbexErrorCode GetErrorCode() const { return m_code; }

    template <class... Args>
    [[noreturn]] static void Throw(HarbexErrorCode code, const char* format, const Args&... args)
    {
        ThrowV(code, format, {args...});
    }

    template <class... Args>
    static void Assert(bool condition, HarbexErrorCode code, const char* format, const Args&... args)
    {
        if (!condition)
            ThrowV(code, format, {args...});
    }

    template <class... Args>
    [[noreturn]] static void InvalidParameter(const char* format, const Args&... args)
    {
        ThrowV(HarbexErrorCode_invalidParam, format, {args...});
    }

private:
    [[noreturn]] static void ThrowV(HarbexErrorCode code, const char* format, FormatArguments arguments);

    HarbexErrorCode m_code;
};

} // namespace vora::internal

namespace vora {
using internal::HarbexException;
}
