#include "platform/Window.h"

#include "Toolkit.h"
#include "platform/Application.h"

#include <QApplication>
#include <QEventLoop>
#include <QHideEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <limits>

namespace platform {
namespace {

constexpr Size kNoLimit{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};

Qt::WindowFlags FlagsOf(WindowStyle style, WindowLevel level)
{
    const Qt::WindowFlags kind = level == WindowLevel::Modal      ? Qt::Dialog
                                 : level == WindowLevel::Floating ? Qt::Tool
                                                                  : Qt::Window;
    if (style == WindowStyle::Borderless)
        return kind | Qt::FramelessWindowHint;
    return kind | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
}

// The active one of the host's ordinary windows, or else any that is visible.
QWindow* FindHostWindow()
{
    QWindow* found = nullptr;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->type() == Qt::Window && window->isVisible() && (!found || window->isActive()))
            found = window;
    }
    return found;
}

// Whether the window is out of sight only while the application is inactive.
bool IsAway(const QWidget& window);

// A nested loop that lasts until `window` is hidden, as it is when its owner deletes it. Being away while the
// application is inactive is no end.
class WindowLoop : public QEventLoop {
public:
    explicit WindowLoop(QWidget& window) : m_window(window) {}

    void Run()
    {
        const DisposalGuard guard;
        qApp->installEventFilter(this);
        if (m_window.isVisible())
            exec();
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (receiver == &m_window && event->type() == QEvent::Hide && !event->spontaneous() && !IsAway(m_window))
            End();
        return false;
    }

    void End()
    {
        qApp->removeEventFilter(this);
        quit();
    }

private:
    QWidget& m_window;
};

// Takes the mouse away from the rest of the application until the left button goes up.
class DragLoop final : public WindowLoop {
public:
    DragLoop(QWidget& window, std::function<void(Point)> onDrag) : WindowLoop(window), m_onDrag(std::move(onDrag)) {}

    ~DragLoop() override
    {
        if (m_releaseReceiver)
            QCoreApplication::postEvent(m_releaseReceiver, m_release.release());
    }

private:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        const bool isMove = event->type() == QEvent::MouseMove;
        if (!receiver->isWindowType() || (!isMove && event->type() != QEvent::MouseButtonRelease))
            return WindowLoop::eventFilter(receiver, event);

        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (!mouse->buttons().testFlag(Qt::LeftButton)) {
            End();
            m_releaseReceiver = receiver;
            m_release.reset(mouse->clone());
        } else if (isMove) {
            m_onDrag(FromQt(mouse->globalPosition() - m_start));
        }
        return true;
    }

    std::function<void(Point)> m_onDrag;
    QPointF m_start = QCursor::pos();
    QPointer<QObject> m_releaseReceiver;
    std::unique_ptr<QEvent> m_release;
};

class HarbexUiNsWindow final : public QWidget {
public:
    using QWidget::QWidget;

    // The handler may delete the window's owner, which takes the handler away.
    void Close()
    {
        const DisposalGuard guard;
        SetVisible(false);
        if (const auto handler = closeHandler; !std::exchange(m_isClosed, true) && handler)
            handler();
    }

    void SetVisible(bool visible)
    {
        if (visible || !std::exchange(m_isAway, false))
            return setVisible(visible);
        // Out of sight already, but whoever waits for it to hide must hear of it.
        QHideEvent hidden;
        QCoreApplication::sendEvent(this, &hidden);
    }

    bool IsAway() const { return m_isAway; }

    // Leaves while the application is inactive and comes back with it. It leaves only while a window that stays is
    // shown, through which the user can bring the application back.
    void FollowApplication(Qt::ApplicationState state)
    {
        if (state == Qt::ApplicationActive && m_isAway) {
            show();
        } else if (state != Qt::ApplicationActive && isVisible() && HasWindowThatStays()) {
            m_isAway = true;
            hide();
        }
    }

    ViewRef content;
    std::function<void()> closeHandler;
    bool hidesOnDeactivate = false;

private:
    static bool HasWindowThatStays()
    {
        return std::ranges::any_of(QApplication::topLevelWidgets(), [](const QWidget* window) {
            const auto* own = dynamic_cast<const HarbexUiNsWindow*>(window);
            const Qt::WindowType type = window->windowType();
            return window->isVisible() && !(own && own->hidesOnDeactivate) &&
                   (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool);
        });
    }

    void resizeEvent(QResizeEvent*) override { content.SetSize(FromQt(size())); }

    // Window managers have no levels within an application, but keep a window above the one that it belongs to.
    void showEvent(QShowEvent*) override
    {
        m_isClosed = false;
        m_isAway = false;
        if (windowType() != Qt::Window)
            windowHandle()->setTransientParent(FindHostWindow());
    }

    void closeEvent(QCloseEvent* event) override
    {
        Close();
        // The handler may have shown the window again.
        event->setAccepted(!isVisible());
    }

    bool m_isClosed = false;
    bool m_isAway = false;
};

bool IsAway(const QWidget& window)
{
    const auto* own = dynamic_cast<const HarbexUiNsWindow*>(&window);
    return own && own->IsAway();
}

// Has a window follow the application's state for as long as it lasts. A window that goes while it is away has been
// hidden already, so the loops that wait for it are told here.
class DeactivationFollower {
public:
    explicit DeactivationFollower(HarbexUiNsWindow& window) : m_window(window) {}
    ~DeactivationFollower()
    {
        if (m_window.IsAway())
            m_window.SetVisible(false);
    }

    DeactivationFollower(const DeactivationFollower&) = delete;
    DeactivationFollower& operator=(const DeactivationFollower&) = delete;

    void SetEnabled(bool isEnabled)
    {
        m_window.hidesOnDeactivate = isEnabled;
        QObject::disconnect(qApp, nullptr, &m_listener, nullptr);
        if (isEnabled) {
            QObject::connect(qApp, &QGuiApplication::applicationStateChanged, &m_listener,
                             [&window = m_window](Qt::ApplicationState state) { window.FollowApplication(state); });
        }
    }

private:
    HarbexUiNsWindow& m_window;
    QObject m_listener;
};

class ToolkitWindow final : public Window {
public:
    ToolkitWindow(Rect content, WindowStyle style, WindowLevel level)
        : m_widget(new HarbexUiNsWindow(nullptr, FlagsOf(style, level)))
    {
        m_widget->setAttribute(Qt::WA_QuitOnClose, false);
        m_widget->setWindowModality(level == WindowLevel::Modal ? Qt::ApplicationModal : Qt::NonModal);
        SetFrame(content);
    }

    ~ToolkitWindow() override
    {
        m_widget->closeHandler = nullptr;
        m_widget->content.RemoveFromParent();
        DisposeView(Handle());
    }

    ViewHandle Handle() override { return static_cast<QWidget*>(m_widget); }

    void SetContent(ViewHandle view) override
    {
        std::exchange(m_widget->content, ViewRef(view)).RemoveFromParent();
        m_widget->content.AddTo(ViewRef(Handle()));
        m_widget->content.SetSize(GetContentSize());
        m_widget->content.Focus();
    }

    Size GetContentSize() const override { return FromQt(m_widget->size()); }

    Rect GetFrame() const override
    {
        const QRectF frame = m_widget->geometry() + FrameMarginsOf(*m_widget);
        return {frame.x(), frame.y(), frame.width(), frame.height()};
    }

    void SetFrame(Rect frame) override
    {
        const QSize size = ContentSizeFor({frame.width, frame.height});
        ApplyLimitsAround(size);
        Place({ToPixels(frame.x), ToPixels(frame.y)}, size);
        // A hidden window hears of its new size only when it is shown.
        m_widget->content.SetSize(FromQt(size));
    }

    void Center() override
    {
        QRect frame = m_widget->rect() + FrameMarginsOf(*m_widget);
        frame.moveCenter(m_widget->screen()->availableGeometry().center());
        Place(frame.topLeft(), m_widget->size());
    }

    Size GetMinSize() const override { return m_minSize; }
    Size GetMaxSize() const override { return m_maxSize; }

    void SetMinSize(Size size) override
    {
        m_minSize = size;
        ApplyLimitsAround(m_widget->size());
    }

    void SetMaxSize(Size size) override
    {
        m_maxSize = size;
        ApplyLimitsAround(m_widget->size());
    }

    std::string GetTitle() const override { return m_widget->windowTitle().toStdString(); }
    void SetTitle(std::string_view title) override { m_widget->setWindowTitle(ToQt(title)); }

    bool IsVisible() const override { return m_widget->isVisible() || m_widget->IsAway(); }
    void SetVisible(bool visible) override { m_widget->SetVisible(visible); }
    bool IsActive() const override { return QApplication::activeWindow() == m_widget; }

    void Activate() override
    {
        // Showing tells the content its size, and whatever that calls may delete this window.
        const DisposalGuard guard;
        QWidget& widget = *m_widget;
        widget.show();
        widget.raise();
        widget.activateWindow();
    }

    void SetHidesOnDeactivate(bool hides) override { m_deactivationFollower.SetEnabled(hides); }

    void SetCloseHandler(std::function<void()> handler) override { m_widget->closeHandler = std::move(handler); }
    void Close() override { m_widget->Close(); }

    void RunModal() override
    {
        const DisposalGuard guard;
        WindowLoop loop(*m_widget);
        Activate();
        loop.Run();
    }

    void TrackDrag(std::function<void(Point)> onDrag) override
    {
        if (IsLeftMouseButtonDown())
            DragLoop(*m_widget, std::move(onDrag)).Run();
    }

private:
    void Place(QPoint frameOrigin, QSize contentSize)
    {
        const QMargins margins = FrameMarginsOf(*m_widget);
        m_widget->setGeometry({frameOrigin + QPoint(margins.left(), margins.top()), contentSize});
        // Before its first showing, this tells the window manager to put the frame there rather than the content.
        if (!m_widget->windowHandle())
            m_widget->move(frameOrigin);
    }

    QSize ContentSizeFor(Size frame) const
    {
        return ToQt(frame).shrunkBy(FrameMarginsOf(*m_widget)).expandedTo({1, 1});
    }

    // The toolkit would force the window into the limits, so they give way to the size that was asked for.
    void ApplyLimitsAround(QSize size)
    {
        const bool hasMaximum = m_maxSize.width > 0 && m_maxSize.height > 0;
        m_widget->setMaximumSize(ContentSizeFor(hasMaximum ? m_maxSize : kNoLimit).expandedTo(size));
        m_widget->setMinimumSize(ContentSizeFor(m_minSize).boundedTo(size));
    }

    HarbexUiNsWindow* m_widget;
    Size m_minSize;
    Size m_maxSize = kNoLimit;
    DeactivationFollower m_deactivationFollower{*m_widget};
};

} // namespace

std::unique_ptr<Window> Window::Create(Rect content, WindowStyle style, WindowLevel level)
{
    return EnsureApplication() ? std::make_unique<ToolkitWindow>(content, style, level) : nullptr;
}

} // namespace platform
