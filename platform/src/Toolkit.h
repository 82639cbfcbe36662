#pragma once

#include "platform/ViewRef.h"

#include <QString>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <string_view>

namespace platform {

// Whether there is an application object that can show widgets.
bool HasApplication();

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

// Extensions choose coordinates freely, but a window's pixels must fit in memory and its place in 16 bits.
inline constexpr int kMaxExtent = 16384;

inline int ToQt(double coordinate)
{
    return std::isnan(coordinate) ? 0 : qRound(std::clamp<double>(coordinate, -kMaxExtent, kMaxExtent));
}

inline QSize ToQt(Size size)
{
    return QSize(ToQt(size.width), ToQt(size.height)).expandedTo({0, 0});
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
