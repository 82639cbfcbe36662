#pragma once

#include "base/KZException.h"

namespace kzfoundation::system {

// A failed system call. The error number chooses the class that is thrown.
class KZSysError : public base::KZException {
public:
    KZSysError(data::IKZString* message, int number) : KZException(message), m_number(number) {}

    [[noreturn]] static void ThrowForErrno(data::IKZString* message, int number);
    // Appends the number and its text to the message.
    [[noreturn]] static void ThrowV(int number, const char* format, data::FormatArguments arguments);
    template <class... Args>
    [[noreturn]] static void Throw(int number, const char* format, const Args&... args)
    {
        ThrowV(number, format, {args...});
    }
    [[noreturn]] static void ThrowCall(const char* call, int number);
    [[noreturn]] static void ThrowErrno(const char* call);

    const char* GetCategory() const { return "Posix"; }
    int GetNumber() const { return m_number; }

private:
    int m_number;
};

class KZAccessDenied : public KZSysError {
public:
    using KZSysError::KZSysError;
};

} // namespace kzfoundation::system

namespace kzfoundation::io {

class KZFileNotFound : public system::KZSysError {
public:
    using KZSysError::KZSysError;
};

class KZFileExists : public system::KZSysError {
public:
    using KZSysError::KZSysError;
};

class KZDiskFull : public system::KZSysError {
public:
    using KZSysError::KZSysError;
};

// The input ended where more was required.
class KZEndOfFile : public base::KZExceptionKind<KZEndOfFile> {
public:
    using KZExceptionKind::KZExceptionKind;
};

} // namespace kzfoundation::io
