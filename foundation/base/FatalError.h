#pragma once

#include "base/KZException.h"

#include <exception>

namespace kzfoundation::base {

// Each logs one FATAL line and ends the process.
[[noreturn]] void FatalError(const char* function) noexcept;
[[noreturn]] void FatalError(const char* function, const char* text) noexcept;
[[noreturn]] void FatalError(const char* function, const std::exception& exception) noexcept;
[[noreturn]] void FatalError(const char* function, const IKZException& exception) noexcept;

// Runs work after whose failure the process cannot go on.
template <class Work>
auto RunOrDie(const char* function, Work work) noexcept
{
    try {
        return work();
    } catch (const IKZException& exception) {
        FatalError(function, exception);
    } catch (const std::exception& exception) {
        FatalError(function, exception);
    } catch (...) {
        FatalError(function);
    }
}

} // namespace kzfoundation::base
