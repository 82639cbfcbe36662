#include "Screenshot.h"

#include "Extensions.h"

#include <QApplication>
#include <QDockWidget>
#include <QScreen>
#include <QTimer>
#include <chrono>

namespace sketch {
namespace {

using namespace std::chrono_literals;

// The panels and dialogs of extensions that are on screen.
QWidgetList ExtensionWindows(const QMainWindow& mainWindow)
{
    QWidgetList widgets = QApplication::allWidgets();
    widgets.removeIf([&](const QWidget* widget) {
        return widget == &mainWindow || !widget->isVisible() ||
               !(widget->isWindow() || qobject_cast<const QDockWidget*>(widget));
    });
    return widgets;
}

// Dialogs open in the middle of the screen, one on top of the other.
void SpreadOut(const QWidgetList& windows)
{
    for (QWidget* window : windows) {
        if (window->isWindow())
            window->move(window->isModal() ? QPoint(600, 170) : QPoint(400, 480));
    }
}

} // namespace

void TakeScreenshotAndQuit(QMainWindow& window, const QString& path)
{
    window.showMaximized();
    const int count = OpenExtensions(~0u);

    // The picture is ready when every window is there and nothing has changed since the last look.
    auto* timer = new QTimer(&window);
    QObject::connect(timer, &QTimer::timeout, [&window, path, count, previous = QImage()]() mutable {
        const QWidgetList windows = ExtensionWindows(window);
        if (windows.size() < count)
            return;
        SpreadOut(windows);
        // On a busy machine the requests to repaint what the dialogs have uncovered may still be on their way.
        for (QWidget* topLevel : QApplication::topLevelWidgets())
            topLevel->repaint();
        const QImage picture = window.screen()->grabWindow(0).toImage();
        if (std::exchange(previous, picture) == picture)
            QApplication::exit(picture.save(path) ? EXIT_SUCCESS : EXIT_FAILURE);
    });
    timer->start(300ms);

    QTimer::singleShot(60s, &window, [] {
        qCritical("Not every extension has opened");
        QApplication::exit(EXIT_FAILURE);
    });
}

} // namespace sketch
