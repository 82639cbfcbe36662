/*
 * Filters Qt's messages by the library's log level and writes those that pass to standard error,
 * each prefixed with the extension's id.
 */
#include "Log.h"

#include "util/IKZLog.h"

#include <QString>
#include <cstdio>

namespace html_engine {
namespace {

using kzfoundation::util::IKZLog;

std::string s_extensionId;
int s_level = IKZLog::kError;

IKZLog::Level LevelOf(QtMsgType type)
{
    switch (type) {
    case QtFatalMsg:
        return IKZLog::kFatal;
    case QtCriticalMsg:
        return IKZLog::kError;
    case QtWarningMsg:
        return IKZLog::kWarn;
    case QtInfoMsg:
        return IKZLog::kInfo;
    default:
        return IKZLog::kDebug;
    }
}

void Write(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // A message at the limit itself passes: with s_level at kWarn, a QtWarningMsg is written.
    if (LevelOf(type) <= s_level)
        std::fprintf(stderr, "%s: %s\n", s_extensionId.c_str(), qUtf8Printable(message));
}

} // namespace

void StartLog(std::string extensionId, int level)
{
    // Both settings are stored before the handler that reads them is installed.
    s_extensionId = std::move(extensionId);
    s_level = level;
    qInstallMessageHandler(Write);
}

} // namespace html_engine
