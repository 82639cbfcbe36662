#include "Page.h"

#include "ScriptApi.h"
#include "util/IKZLog.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

namespace html_engine {
namespace {

using kzfoundation::util::IKZLog;

QWebEngineScript BridgeScript()
{
    QFile source(":/Bridge.js");
    source.open(QIODevice::ReadOnly);

    QWebEngineScript script;
    script.setSourceCode(source.readAll());
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(true);
    return script;
}

IKZLog::Level ToLogLevel(QWebEnginePage::JavaScriptConsoleMessageLevel level)
{
    if (level == QWebEnginePage::ErrorMessageLevel)
        return IKZLog::kError;
    return level == QWebEnginePage::WarningMessageLevel ? IKZLog::kWarn : IKZLog::kInfo;
}

} // namespace

Page::Page(Library library, QString extensionId, int logLevel)
    : m_library(std::move(library)), m_extensionId(std::move(extensionId)), m_logLevel(logLevel)
{
    settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    scripts().insert(BridgeScript());
    m_library.Obey(Client::callJavaScript, std::bind_front(&Page::Deliver, this));
    // Without its page the engine is of no use, and ending tells the library so.
    connect(this, &Page::renderProcessTerminated, [] { Exit(EXIT_FAILURE); });
}

bool Page::javaScriptPrompt(const QUrl& origin, const QString& message, const QString& value, QString* result)
{
    if (!message.startsWith(u"harbex:"))
        return QWebEnginePage::javaScriptPrompt(origin, message, value, result);
    // Any document can prompt, so the bridge's absence alone would not keep a remote one out.
    if (!origin.isLocalFile())
        return false;

    if (message == u"harbex:whole" || message == u"harbex:first")
        m_request.clear();
    m_request += value;
    if (message == u"harbex:whole" || message == u"harbex:last")
        *result = CallScriptApi(m_library, std::exchange(m_request, {}));
    return true;
}

void Page::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                    const QString& source)
{
    if (ToLogLevel(level) <= m_logLevel)
        std::fprintf(stderr, "%s: %s:%d: %s\n", qUtf8Printable(m_extensionId), qUtf8Printable(source), line,
                     qUtf8Printable(message));
}

// The texts enter the script as JSON, so nothing in them can run. A remote document could define the receiving
// function itself, but it cannot forge its location.
void Page::Deliver(const Text& callbackName, const Text& text)
{
    const QJsonArray arguments{QString::fromStdString(callbackName), QString::fromStdString(text)};
    runJavaScript("if (location.protocol === 'file:') window.__harbexDeliver?.(..." +
                  QJsonDocument(arguments).toJson(QJsonDocument::Compact) + ");");
}

} // namespace html_engine
