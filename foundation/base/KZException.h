#pragma once

#include "data/IKZString.h"
#include "util/IKZLog.h"
#include "util/IKZStackTrace.h"

namespace kzfoundation::base {

// The root of the library's exceptions. They do not derive from std::exception.
class IKZException {
public:
    virtual ~IKZException() = default;

    virtual data::IKZString* GetMessage() const = 0;
    virtual util::IKZStackTrace* GetStackTrace() const { return nullptr; }
    virtual void Log(util::IKZLog::Level level) const;
};

class KZException : public IKZException {
public:
    explicit KZException(data::IKZString* message);

    [[noreturn]] static void Throw(data::IKZString* message);
    template <class... Args>
    [[noreturn]] static void Throw(const char* format, const Args&... args)
    {
        Throw(data::IKZString::FormatRefV(format, {args...}));
    }

    data::IKZString* GetMessage() const override { return m_message; }
    util::IKZStackTrace* GetStackTrace() const override { return m_trace; }

private:
    KZRef<data::IKZString> m_message;
    KZRef<util::IKZStackTrace> m_trace;
};

// Gives a kind of exception its own formatting Throw.
template <class Kind>
class KZExceptionKind : public KZException {
public:
    using KZException::KZException;

    template <class... Args>
    [[noreturn]] static void Throw(const char* format, const Args&... args)
    {
        throw Kind(data::IKZString::FormatRefV(format, {args...}));
    }
};

class KZUnsupportedOperation : public KZExceptionKind<KZUnsupportedOperation> {
public:
    using KZExceptionKind::KZExceptionKind;
};

class KZIllegalState : public KZExceptionKind<KZIllegalState> {
public:
    using KZExceptionKind::KZExceptionKind;
};

class KZIllegalArgument : public KZExceptionKind<KZIllegalArgument> {
public:
    using KZExceptionKind::KZExceptionKind;
};

class KZOutOfRange : public KZExceptionKind<KZOutOfRange> {
public:
    using KZExceptionKind::KZExceptionKind;
    [[noreturn]] static void ThrowIndex(int64_t index, int64_t first, int64_t count);
};

class KZBadCast : public KZException {
public:
    using KZException::KZException;
    [[noreturn]] static void Throw(const std::type_info& target, const IKZType* object);
};

class KZOutOfMemory : public KZException {
public:
    using KZException::KZException;
    [[noreturn]] static void Throw();
};

class KZNullPtr : public KZException {
public:
    using KZException::KZException;
    [[noreturn]] static void Throw();

    static void ThrowIfNull(const void* pointer)
    {
        if (!pointer)
            Throw();
    }

    // The same check, for use inside an expression.
    template <class T>
    static T* CheckNotNull(T* pointer)
    {
        ThrowIfNull(pointer);
        return pointer;
    }
};

} // namespace kzfoundation::base
