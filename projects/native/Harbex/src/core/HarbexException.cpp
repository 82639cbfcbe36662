#include "core/HarbexException.h"

namespace vora::internal {

void HarbexException::ThrowV(HarbexErrorCode code, const char* format, FormatArguments arguments)
{
    throw HarbexException(code, IKZString::FormatRefV(format, arguments));
}

} // namespace vora::internal
