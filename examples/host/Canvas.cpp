/*
 * Keeps a list of coloured outlines and paints them in the order they were added, so later shapes
 * cover earlier ones. A change made through setTitle, add or clear ends in Report, which schedules
 * a repaint and emits changed with a line of text for listeners.
 */
#include "Canvas.h"

#include <QPainter>

namespace sketch {
namespace {

constexpr QRectF kSheet(0, 0, 640, 440);
constexpr int kMargin = 48;

// A kind other than "circle" or "triangle" gives a rounded square, so an unknown name still draws
// something.
QPainterPath Outline(const QString& kind, const QRectF& box)
{
    QPainterPath path;
    if (kind == "circle")
        path.addEllipse(box);
    else if (kind == "triangle")
        path.addPolygon(QList{box.bottomLeft(), QPointF(box.center().x(), box.top()), box.bottomRight()});
    else
        path.addRoundedRect(box, 6, 6);
    return path;
}

} // namespace

Canvas::Canvas()
{
    add("circle", "#f6bd60", 420, 170, 190);
    add("circle", "#f28f6b", 420, 170, 130);
    add("triangle", "#84a9c0", 150, 310, 280);
    add("triangle", "#4f7df3", 520, 340, 240);
    add("triangle", "#33415c", 320, 320, 320);
    add("circle", "#52b69a", 60, 520, 320);
}

void Canvas::setTitle(const QString& title)
{
    m_title = title;
    Report("Renamed to " + title);
}

void Canvas::add(const QString& kind, const QString& color, double x, double y, double size)
{
    // The box starts half a size up and left of the centre: x 420 with size 190 puts the left edge
    // at 325.
    m_shapes.push_back({Outline(kind, {x - size / 2, y - size / 2, size, size}), QColor(color)});
    Report("Added a " + kind);
}

void Canvas::clear()
{
    m_shapes.clear();
    Report("Cleared");
}

void Canvas::Report(const QString& change)
{
    update();
    emit changed(change);
}

void Canvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), palette().dark());

    painter.translate(kMargin, kMargin);
    painter.drawText(0, -12, m_title);
    // The clip comes after the title, which lies above the sheet and would be cut away.
    painter.setClipRect(kSheet);
    painter.fillRect(kSheet, QColor(0xFDF6EC));
    for (const Shape& shape : m_shapes)
        painter.fillPath(shape.outline, shape.color);
}

} // namespace sketch
