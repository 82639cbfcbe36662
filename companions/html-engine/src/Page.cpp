#include "Page.h"

#include "ScriptApi.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

namespace html_engine {
namespace {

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

// A document that does not exist is in no folder.
bool IsInside(const QString& folder, const QUrl& url)
{
    const QString path = QFileInfo(url.toLocalFile()).canonicalFilePath();
    return !folder.isEmpty() && url.host().isEmpty() && !path.isEmpty() &&
           (path == folder || path.startsWith(folder + u'/'));
}

QtMsgType ToMessageType(QWebEnginePage::JavaScriptConsoleMessageLevel level)
{
    if (level == QWebEnginePage::ErrorMessageLevel)
        return QtCriticalMsg;
    return level == QWebEnginePage::WarningMessageLevel ? QtWarningMsg : QtInfoMsg;
}

} // namespace

Page::Page(Library library) : m_library(std::move(library))
{
    settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    scripts().insert(BridgeScript());
    m_library.Obey(Client::callJavaScript, std::bind_front(&Page::Deliver, this));
    // Without its page the engine is of no use, and ending tells the library so.
    connect(this, &Page::renderProcessTerminated, [] { Exit(EXIT_FAILURE); });
}

void Page::SetFolder(const Text& folder)
{
    m_folder = QFileInfo(QString::fromStdString(folder)).canonicalFilePath();
}

// Every document of every frame comes this way, also one that a document opens after it has loaded.
bool Page::acceptNavigationRequest(const QUrl& url, NavigationType, bool)
{
    if (!url.isLocalFile() || IsInside(m_folder, url))
        return true;
    qWarning().noquote() << "Refused to show" << url.toString() << "as it is outside the extension's folder";
    return false;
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
    QDebug(ToMessageType(level)).noquote().nospace() << source << ':' << line << ": " << message;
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
