#include "core/Logging.h"

#include "core/Paths.h"
#include "core/VersionString.h"
#include "thread/KZMutex.h"

#include <ctime>
#include <utility>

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
        } catch (const IKZException& error) {
            // A log that cannot be written must not fail the work it describes. The next line tries again.
            if (!std::exchange(m_saidItCannotBeWritten, true))
                SayItCannotBeWritten(error);
        }
    }

private:
    IKZString* Path() const { return IKZFile::Join(GetLogFolder(), IKZString::Format("vora4-%@.log", m_appName)); }

    IKZLog* Open() const
    {
        IKZFile::MakeDirectories(GetLogFolder());
        IKZLog* file = IKZLog::Create(Path(), false);
        file->SetLevel(kAll);
        file->Log(kInfo, "Harbex version : %d.%d.%d.%d", kMajorVersion, kMinorVersion, kMicroVersion, kBuildNumber);
        file->Log(kInfo, "LogLevel : %d", GetLevel());
        return file;
    }

    // Once a process, on standard error, where nobody would otherwise learn that its lines are lost.
    void SayItCannotBeWritten(const IKZException& error) const
    {
        try {
            IKZLog::DefaultLog()->Log(kError, "Harbex cannot write its log %@, and loses its lines until it can: %@",
                                      Path(), error.GetMessage());
        } catch (const IKZException&) {
        }
    }

    std::string m_appName;
    std::atomic<Level> m_level = kError;
    KZRecursiveMutex m_mutex;
    KZRef<IKZLog> m_file;
    bool m_saidItCannotBeWritten = false;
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
