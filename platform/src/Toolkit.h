#pragma once

#include "platform/ViewRef.h"

#include <QString>
#include <QWidget>
#include <string_view>

namespace platform {

// Whether there is an application object that can show widgets.
bool HasApplication();

// Starts following the input of the application object, once for each.
void WatchInput();

// DisposeView for any of the toolkit's objects.
void Dispose(QObject* object);

// The decoration around a window; none until the window manager has put it on.
QMargins FrameMarginsOf(const QWidget& widget);

inline QWidget* ToWidget(ViewHandle view)
{
    return static_cast<QWidget*>(view);
}

inline QString ToQt(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline QSize ToQt(Size size)
{
    return QSize(ToPixels(size.width), ToPixels(size.height)).expandedTo({0, 0});
}

inline Size FromQt(QSizeF size)
{
    return {size.width(), size.height()};
}

inline Point FromQt(QPointF point)
{
    return {point.x(), point.y()};
}

} // namespace platform
