#include "ExportFrame.h"

#include "core/EnumNames.h"
#include "core/Guards.h"
#include "core/HarbexException.h"

namespace vora::internal {

KZRef<IHarbex> gHarbexInstance;

int ExportFrame::HandleException() const noexcept
{
    try {
        throw;
    } catch (const HarbexException& exception) {
        const HarbexErrorCode code = exception.GetErrorCode();
        if (name)
            Quietly([&] { LogError("%s: %s (%@)", name, GetErrorCodeStr(code), exception.GetMessage()); });
        return resultOf(code);
    } catch (const IKZException& exception) {
        if (showsMessages) {
            LogQuietly(IKZLog::kError, "%s: %@", name, exception.GetMessage());
            return unexpectedResult;
        }
    } catch (...) {
    }
    LogQuietly(IKZLog::kError, unexpectedLine, kExcpUnknownException);
    return unexpectedResult;
}

KZRef<IHarbex> EnterLibrary(std::initializer_list<const void*> required)
{
    HarbexException::Assert(gHarbexInstance, HarbexErrorCode_internalError, "%s", kMsgHarbexUninitialized);
    for (const void* argument : required)
        HarbexException::Assert(argument, HarbexErrorCode_invalidParam, "%s", kErrInvalidInputParams);
    return gHarbexInstance;
}

HarbexErrorCode LogResult(IKZLog::Level level, const char* format, HarbexErrorCode result) noexcept
{
    Quietly([&] { kzfoundation::util::Log(level, format, GetErrorCodeStr(result)); });
    return result;
}

} // namespace vora::internal
