#include "base/KZException.h"

#include "base/Checks.h"

namespace kzfoundation::base {

using namespace data;

void IKZException::Log(util::IKZLog::Level level) const
{
    if (util::IKZStackTrace* trace = GetStackTrace())
        util::Log(level, "%&: %@\nTrace: %@", this, GetMessage(), trace);
    else
        util::Log(level, "%&: %@", this, GetMessage());
}

KZException::KZException(IKZString* message)
    : m_message(message ? IKZString::CreateRef(message) : nullptr), m_trace(util::IKZStackTrace::CreateRef(0))
{
}

void KZException::Throw(IKZString* message)
{
    throw KZException(message);
}

void KZOutOfRange::ThrowIndex(int64_t index, int64_t first, int64_t count)
{
    Throw("Index out of bounds %ld  [%ld:%ld]", index, first, first + count);
}

void KZBadCast::Throw(const std::type_info& target, const IKZType* object)
{
    throw KZBadCast(IKZString::FormatRef("Cannot cast <%&> to <%@>", object, util::Demangle(target.name())));
}

void KZOutOfMemory::Throw()
{
    throw KZOutOfMemory("Out of memory"_kz);
}

void KZNullPtr::Throw()
{
    throw KZNullPtr(IKZString::Empty());
}

void ThrowNegativeSize()
{
    KZIllegalArgument::Throw("size < 0");
}

void ThrowBadBuffer(int64_t length)
{
    if (length >= 0)
        KZNullPtr::Throw();
    KZIllegalArgument::Throw("length < 0");
}

} // namespace kzfoundation::base
