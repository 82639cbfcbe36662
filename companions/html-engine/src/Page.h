#pragma once

#include "Library.h"

#include <QWebEnginePage>

namespace html_engine {

// The extension's page, with window.harbex in its local documents.
class Page final : public QWebEnginePage {
public:
    explicit Page(Library library);

protected:
    bool javaScriptPrompt(const QUrl& origin, const QString& message, const QString& value, QString* result) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override;

private:
    void Deliver(const Text& callbackName, const Text& text);

    Library m_library;
    // A long request arrives in parts.
    QString m_request;
};

} // namespace html_engine
