#pragma once

#include "Library.h"

#include <QWebEnginePage>

namespace html_engine {

// The extension's page, with window.harbex in its local documents. Those are only the ones in the extension's folder:
// any local document can reach the objects of the others, and the engine cannot tell which of them calls.
class Page final : public QWebEnginePage {
public:
    explicit Page(Library library);

    // Until it is set, no local document is shown.
    void SetFolder(const Text& folder);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    bool javaScriptPrompt(const QUrl& origin, const QString& message, const QString& value, QString* result) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override;

private:
    void Deliver(const Text& callbackName, const Text& text);

    Library m_library;
    // Canonical, so that links and ".." cannot lead out of it.
    QString m_folder;
    // A long request arrives in parts.
    QString m_request;
};

} // namespace html_engine
