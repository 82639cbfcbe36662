#include "platform/Screen.h"

#include "Toolkit.h"

#include <QApplication>
#include <QPalette>
#include <QScreen>

namespace platform {

Size MainScreenSize()
{
    const QScreen* screen = HasApplication() ? QGuiApplication::primaryScreen() : nullptr;
    return screen ? FromQt(screen->size()) : Size{};
}

double BackingScaleAt(Point point)
{
    if (!HasApplication())
        return 1;
    const QScreen* screen = QGuiApplication::screenAt({ToPixels(point.x), ToPixels(point.y)});
    return screen ? screen->devicePixelRatio() : qApp->devicePixelRatio();
}

std::optional<Color> HighlightColor()
{
    if (!HasApplication())
        return std::nullopt;
    const QColor color = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
    return Color{color.red() / 255.0, color.green() / 255.0, color.blue() / 255.0};
}

} // namespace platform
