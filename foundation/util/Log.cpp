#include "util/IKZLog.h"

#include "base/KZException.h"
#include "impl/AbstractLog.h"
#include "impl/UTF8Builder.h"
#include "io/IKZChannel.h"

#include <ctime>

namespace kzfoundation::impl {

void AbstractLog::Describe(data::IKZStringAppender& out) const
{
    IKZType::Describe(out);
    out.AppendFormat(" { level = %s }", NameOf(GetLevel()));
}

const char* AbstractLog::NameOf(Level level)
{
    constexpr const char* kNames[] = {"OFF", "FATAL", "ERROR", "WARN", "INFO", "DEBUG", "TRACE", "ALL"};
    return level >= kOff && level <= kAll ? kNames[level - kOff] : "";
}

} // namespace kzfoundation::impl

namespace kzfoundation::util {

using namespace base;
using io::IKZFileChannel;

namespace {

// Holds one reference.
std::atomic<IKZLog*> s_log;

} // namespace

class StdStreamLog final : public impl::AbstractLog {
public:
    explicit StdStreamLog(io::IKZChannel* channel) : m_channel(channel) {}

    void LogV(Level level, const char* format, data::FormatArguments arguments) override
    {
        if (level <= GetLevel())
            WriteLine(level, format, arguments);
    }

private:
    // The line goes out in one piece, which keeps the lines of several threads apart without a lock.
    void WriteLine(Level level, const char* format, data::FormatArguments arguments)
    {
        const time_t now = std::time(nullptr);
        tm local{};
        localtime_r(&now, &local);

        impl::UTF8BuilderT<> line;
        line.AppendFormat("%04d-%02d-%02d %02d:%02d:%02d : %-5s ", local.tm_year + 1900, local.tm_mon + 1,
                          local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, NameOf(level));
        line.AppendFormatV(format, arguments);
        line.Append("\n");
        m_channel->WriteFully(line.View().data(), line.View().size());
    }

    KZRef<io::IKZChannel> m_channel;
};

IKZLog* IKZLog::GetLog()
{
    IKZLog* log = s_log.load();
    return log ? log : DefaultLog();
}

void IKZLog::SetLog(IKZLog* log)
{
    KZRef<IKZLog>::Adopt(s_log.exchange(KZRefRetain(KZNullPtr::CheckNotNull(log)))).Reset();
}

IKZLog* IKZLog::DefaultLog()
{
    static const KZStatic<StdStreamLog> log(io::IKZChannel::StdErr());
    return log.Get();
}

IKZLog* IKZLog::Create(const data::IKZString* path, bool append)
{
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    // A pipe or a device in the file's place would hold up, or take, every line.
    constexpr unsigned kMode =
        IKZFileChannel::kWrite | IKZFileChannel::kAppend | IKZFileChannel::kCreate | IKZFileChannel::kRegularOnly;
    const KZRef file = IKZFileChannel::OpenRef(path, append ? kMode : kMode | IKZFileChannel::kTruncate);
    if (file->Size() == 0)
        file->WriteFully(kByteOrderMark.data(), kByteOrderMark.size());
    return MakeAutoReleased<StdStreamLog>(file);
}

void LogV(IKZLog::Level level, const char* format, data::FormatArguments arguments)
{
    IKZLog::GetLog()->LogV(level, format, arguments);
}

void Log(IKZLog::Level level, const data::IKZString* message)
{
    IKZLog::GetLog()->Log(level, message);
}

} // namespace kzfoundation::util
