#include "Toolkit.h"
#include "platform/Application.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>

namespace platform {
namespace {

bool IsInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

// Remembers the latest input that came from the window system. Only input counts, as events that the toolkit sends
// on its own behalf, such as a change of focus while the press is handled, come from no user.
class CurrentEvent final : public QObject {
public:
    bool IsLeftMouseDown() const { return m_isLeftMouseDown; }

private:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (!event->spontaneous() || !IsInput(event->type()))
            return false;
        const bool isPress = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
        m_isLeftMouseDown = isPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        return false;
    }

    bool m_isLeftMouseDown = false;
};

// Never destroyed, because the application object may outlive the library's own statics.
CurrentEvent& TheCurrentEvent()
{
    static auto& s_currentEvent = *new CurrentEvent;
    return s_currentEvent;
}

} // namespace

void WatchInput()
{
    static QPointer<QCoreApplication> s_watched;
    if (s_watched == QCoreApplication::instance())
        return;
    s_watched = QCoreApplication::instance();
    s_watched->installEventFilter(&TheCurrentEvent());
}

bool IsHandlingLeftMouseDown()
{
    return TheCurrentEvent().IsLeftMouseDown();
}

} // namespace platform
