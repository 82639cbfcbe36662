#include "system/KZSysError.h"

#include "impl/UTF16Builder.h"

#include <cerrno>
#include <cstring>

namespace kzfoundation::system {

void KZSysError::ThrowForErrno(data::IKZString* message, int number)
{
    switch (number) {
    case ENOENT:
    case ENOTDIR:
        throw io::KZFileNotFound(message, number);
    case EACCES:
        throw KZAccessDenied(message, number);
    case EEXIST:
        throw io::KZFileExists(message, number);
    case ENOSPC:
    case EDQUOT:
        throw io::KZDiskFull(message, number);
    default:
        throw KZSysError(message, number);
    }
}

void KZSysError::ThrowV(int number, const char* format, data::FormatArguments arguments)
{
    const char* text = number > 0 ? strerrordesc_np(number) : nullptr;
    impl::UTF16BuilderT<> message;
    message.AppendFormatV(format, arguments);
    message.AppendFormat(" <%d: %s>", number, text ? text : "N/A");
    ThrowForErrno(message.TakeStringRef(), number);
}

void KZSysError::ThrowCall(const char* call, int number)
{
    Throw(number, "%s() failed", call);
}

void KZSysError::ThrowErrno(const char* call)
{
    ThrowCall(call, errno);
}

} // namespace kzfoundation::system
