#pragma once

#include "QVKSignLib.h"

#include <optional>
#include <string>
#include <string_view>

namespace QVKSignLibInternal {

// Ends the work of an entry point, which then answers `status`.
struct Failure {
    QVKSIGN_STATUS status;
    std::string message;
};

inline void Require(bool condition, QVKSIGN_STATUS status, std::string_view message = {})
{
    if (!condition)
        throw Failure{status, std::string(message)};
}

template <class T>
T RequireValue(std::optional<T> value, QVKSIGN_STATUS status, std::string_view message = {})
{
    if (!value)
        throw Failure{status, std::string(message)};
    return std::move(*value);
}

// The library writes no log. Every explanation passes through these, which makes them the place for a breakpoint.
inline void debugError(std::string_view) {}
inline void debugError(std::u16string_view) {}
inline void debugMessage(std::string_view) {}

// For checks that answer a truth value: hands over the reason and answers false.
inline bool Refuse(std::string_view reason)
{
    debugError(reason);
    return false;
}

} // namespace QVKSignLibInternal
