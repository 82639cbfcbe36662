#pragma once

#include <QPainterPath>
#include <QWidget>
#include <vector>

namespace sketch {

// The document: a titled sheet of 640 by 440 with shapes on it. Scripts can use its properties and invokable methods.
class Canvas : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle)
    Q_PROPERTY(int count READ count)

public:
    Canvas();

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    int count() const { return static_cast<int>(m_shapes.size()); }

    // The kind is "circle", "square" or "triangle"; x and y are the centre.
    Q_INVOKABLE void add(const QString& kind, const QString& color, double x, double y, double size);
    Q_INVOKABLE void clear();

signals:
    void changed(const QString& change);

private:
    struct Shape {
        QPainterPath outline;
        QColor color;
    };

    void paintEvent(QPaintEvent*) override;
    void Report(const QString& change);

    QString m_title = "Evening hills";
    std::vector<Shape> m_shapes;
};

} // namespace sketch
