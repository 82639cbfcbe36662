#pragma once

#include "data/FormatArgument.h"

namespace kzfoundation::util {

// A log writes the messages whose level is at or below its own.
class IKZLog : public IKZType {
public:
    enum Level : int32_t { kOff = -1, kFatal, kError, kWarn, kInfo, kDebug, kTrace, kAll };

    // The global log: the default one until another is set.
    static IKZLog* GetLog();
    // Releases the log set before, so no other thread may be writing to that one.
    static void SetLog(IKZLog* log);
    // Writes to standard error.
    static IKZLog* DefaultLog();
    // A log file in UTF-8, at the level INFO. Anything but a regular file at the path is a KZIllegalArgument.
    static IKZLog* Create(const data::IKZString* path, bool append);

    virtual Level GetLevel() const = 0;
    virtual void SetLevel(Level level) = 0;
    virtual void Log(Level level, const data::IKZString* message) = 0;
    virtual void LogV(Level level, const char* format, data::FormatArguments arguments) = 0;

    template <class... Args>
    void Log(Level level, const char* format, const Args&... args)
    {
        LogV(level, format, {args...});
    }
};

// These write to the global log. Text that comes from outside goes into an argument, never into the format.
void LogV(IKZLog::Level level, const char* format, data::FormatArguments arguments);
void Log(IKZLog::Level level, const data::IKZString* message);

template <class... Args>
void Log(IKZLog::Level level, const char* format, const Args&... args)
{
    LogV(level, format, {args...});
}

template <class... Args>
void LogFatal(const char* format, const Args&... args)
{
    LogV(IKZLog::kFatal, format, {args...});
}

template <class... Args>
void LogError(const char* format, const Args&... args)
{
    LogV(IKZLog::kError, format, {args...});
}

template <class... Args>
void LogWarn(const char* format, const Args&... args)
{
    LogV(IKZLog::kWarn, format, {args...});
}

template <class... Args>
void LogInfo(const char* format, const Args&... args)
{
    LogV(IKZLog::kInfo, format, {args...});
}

template <class... Args>
void LogDebug(const char* format, const Args&... args)
{
    LogV(IKZLog::kDebug, format, {args...});
}

} // namespace kzfoundation::util
