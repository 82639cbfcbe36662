#include "core/Logging.h"

#include "core/Paths.h"
#include "core/VersionString.h"
#include "thread/KZMutex.h"

#include <ctime>

namespace vora {
namespace {

using kzfoundation::thread::KZRecursiveMutex;

// Opens its file for the first line that passes the level, so a host that logs nothing leaves none behind.
class DelayedFileLogger final : public IKZLog {
public:
    static IKZLog* Logger(const char* appName)
    {
        static const kzfoundation::KZStatic<DelayedFileLogger> s_logger(appName);
        return s_logger.Get();
    }

    explicit DelayedFileLogger(std::string_view appName) : m_appName(ToFileName(appName)) {}

    Level GetLevel() const override { return m_level; }
    void SetLevel(Level level) override { m_level = level; }
    void Log(Level level, const IKZString* message) override { LogV(level, "%@", {message}); }

    void LogV(Level level, const char* format, FormatArguments arguments) override
    {
        if (m_level < level)
            return;
        const AutoReleasePoolScope pool;
        const KZRecursiveMutex::ScopedLock lock(m_mutex);
        try {
            if (!m_file)
                m_file = Open();
            m_file->LogV(level, format, arguments);
        } catch (const IKZException&) {
            // A log that cannot be written must not fail the work it describes. The next line tries again.
        }
    }

private:
    IKZLog* Open() const
    {
        IKZString* folder = GetLogFolder();
        IKZFile::MakeDirectories(folder);
        IKZLog* file = IKZLog::Create(IKZFile::Join(folder, IKZString::Format("vora4-%@.log", m_appName)), false);
        file->SetLevel(kAll);
        file->Log(kInfo, "Harbex version : %d.%d.%d.%d", kMajorVersion, kMinorVersion, kMicroVersion, kBuildNumber);
        file->Log(kInfo, "LogLevel : %d", GetLevel());
        return file;
    }

    std::string m_appName;
    std::atomic<Level> m_level = kError;
    KZRecursiveMutex m_mutex;
    KZRef<IKZLog> m_file;
};

} // namespace

void StartLogging(const char* appName)
{
    IKZLog::SetLog(DelayedFileLogger::Logger(appName ? appName : "NONAME"));
}

void SetLogLevel(IKZLog::Level level)
{
    IKZLog::GetLog()->SetLevel(level);
}

void GetLogTimestamp(std::string& text)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    text.append(buffer, std::strftime(buffer, sizeof buffer, "%d.%m.%Y %H:%M:%S", &local));
}

} // namespace vora
