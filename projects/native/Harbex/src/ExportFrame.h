#pragma once

#include "core/IHarbex.h"

#include <initializer_list>

// What every exported function does around its work, so that no exception ever reaches the host.
namespace vora::internal {

// The core object, from a successful HarbexSetup until the library is shut down.
extern KZRef<IHarbex> gHarbexInstance;

// How one exported function reports a failure.
struct ExportFrame {
    // Begins the line that is logged for a HarbexException. Without a name there is none.
    const char* name;
    // The line for any other exception. It may have one %s, for kExcpUnknownException.
    const char* unexpectedLine;
    // Whether a foundation exception is logged with its message instead.
    bool showsMessages = false;
    int (*resultOf)(HarbexErrorCode code) = [](HarbexErrorCode code) -> int { return code; };
    int unexpectedResult = HarbexErrorCode_unknown;

    // Logs the exception that is being handled, and answers the result that stands for it.
    int HandleException() const noexcept;
};

// Runs `work` in an autorelease pool, and answers the frame's result for anything that it throws.
template <class Work>
auto Guarded(const ExportFrame& frame, Work work) noexcept -> decltype(work())
{
    AutoReleasePoolScope pool;
    try {
        return work();
    } catch (...) {
        return static_cast<decltype(work())>(frame.HandleException());
    }
}

// The core object, for a call whose `required` arguments are all there. Throws a HarbexException otherwise.
KZRef<IHarbex> EnterLibrary(std::initializer_list<const void*> required);

// The core object outlives `work` even if the host shuts the library down from inside it.
template <class Work>
auto RunExport(const ExportFrame& frame, std::initializer_list<const void*> required, Work work) noexcept
{
    return Guarded(frame, [&] { return work(*EnterLibrary(required)); });
}

// Logs the name of a result and answers that result.
HarbexErrorCode LogResult(IKZLog::Level level, const char* format, HarbexErrorCode result) noexcept;

} // namespace vora::internal
