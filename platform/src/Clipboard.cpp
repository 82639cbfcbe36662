#include "platform/Clipboard.h"

#include "Toolkit.h"

#include <QClipboard>
#include <QGuiApplication>

namespace platform {

std::string ClipboardText()
{
    return HasApplication() ? QGuiApplication::clipboard()->text().toStdString() : std::string();
}

void SetClipboardText(std::string_view text)
{
    if (HasApplication())
        QGuiApplication::clipboard()->setText(ToQt(text));
}

} // namespace platform
