#include "base/FatalError.h"

namespace kzfoundation::base {

void FatalError(const char* function) noexcept
{
    util::LogFatal("Fatal error in %s", function);
    std::terminate();
}

void FatalError(const char* function, const char* text) noexcept
{
    util::LogFatal("Fatal error in %s\n - %s", function, text);
    std::terminate();
}

void FatalError(const char* function, const std::exception& exception) noexcept
{
    util::LogFatal("Fatal error in %s\n%& - %s", function, exception, exception.what());
    std::terminate();
}

void FatalError(const char* function, const IKZException& exception) noexcept
{
    if (util::IKZStackTrace* trace = exception.GetStackTrace())
        util::LogFatal("Fatal error in %s\n%&: %@\nTrace: %@", function, exception, exception.GetMessage(), trace);
    else
        util::LogFatal("Fatal error in %s\n%&: %@", function, exception, exception.GetMessage());
    std::terminate();
}

} // namespace kzfoundation::base
