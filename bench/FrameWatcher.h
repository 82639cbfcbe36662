#pragma once

#include <QApplication>
#include <QBackingStore>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>

namespace bench {

// Looks at what the windows of this process paint, the same way in a host and in a bare view.
class FrameWatcher final : public QObject {
public:
    FrameWatcher() { qApp->installEventFilter(this); }

    // Runs the event loop until a window shows the colour near its top left.
    void WaitFor(QRgb color) const
    {
        const auto showsColor = [color](const QWidget* window) {
            QBackingStore* store = window->isVisible() ? window->backingStore() : nullptr;
            const auto* image = store ? dynamic_cast<const QImage*>(store->paintDevice()) : nullptr;
            return image && image->valid(5, 5) && image->pixel(5, 5) == color;
        };
        while (std::ranges::none_of(QApplication::topLevelWidgets(), showsColor))
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

    // Runs the event loop for two seconds.
    double FramesPerSecond()
    {
        constexpr std::chrono::seconds kDuration{2};
        QEventLoop loop;
        m_frames = 0;
        QTimer::singleShot(kDuration, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
        return double(m_frames) / kDuration.count();
    }

private:
    // The page is in a widget that fills its window and has nothing in it.
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && receiver->isWidgetType() && !receiver->findChild<QWidget*>())
            ++m_frames;
        return false;
    }

    int m_frames = 0;
};

inline constexpr QRgb kPageColor = qRgb(0, 0, 255);
inline constexpr QSize kPageSize{800, 600};

} // namespace bench
