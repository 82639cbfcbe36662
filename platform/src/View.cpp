#include "platform/View.h"

#include "InputTranslation.h"
#include "Toolkit.h"
#include "platform/Application.h"
#include "platform/RunLoop.h"

#include <QPainter>
#include <QPointer>

namespace platform {

// Outlives its view for a moment, so every handler touches the view last, and only while there is one.
class View::Widget final : public QWidget {
public:
    explicit Widget(View& view) : m_view(&view)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_InputMethodEnabled);
        setFocusPolicy(Qt::StrongFocus);
        setMouseTracking(true);
    }

    void Detach()
    {
        m_view = nullptr;
        m_image = {};
    }

    void Show(const Pixels& pixels)
    {
        m_image = QImage(static_cast<const uchar*>(pixels.data), pixels.width, pixels.height,
                         static_cast<qsizetype>(pixels.bytesPerRow), QImage::Format_RGB32);
        repaint();
    }

private:
    bool event(QEvent* event) override
    {
        const DisposalGuard guard;
        if (event->isInputEvent())
            ReportChanges();
        if (!m_view)
            return false;
        if (event->type() == QEvent::ShortcutOverride) {
            event->setAccepted(WantsKey(*static_cast<QKeyEvent*>(event)));
            return true;
        }
        return QWidget::event(event);
    }

    // While the pixels lag behind a growing view, their last column and row fill the gap.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        if (m_image.isNull())
            return painter.fillRect(rect(), Qt::white);
        const int right = m_image.width();
        const int bottom = m_image.height();
        painter.drawImage(0, 0, m_image);
        if (width() > right)
            painter.drawImage(QRect(right, 0, width() - right, bottom), m_image, QRect(right - 1, 0, 1, bottom));
        if (height() > bottom)
            painter.drawImage(QRect(0, bottom, width(), height() - bottom), m_image, QRect(0, bottom - 1, right, 1));
    }

    // The toolkit changes size and focus halfway through showing, hiding and laying out windows. Closing one at that
    // point would leave it on the screen, and modal, for good. So the view hears on the next pass, or before input.
    template <class T>
    void ReportLater(std::optional<T>& change, T value)
    {
        change = value;
        PerformOnMainThread([widget = QPointer(this)] {
            if (widget)
                widget->ReportChanges();
        });
    }

    void ReportChanges()
    {
        const DisposalGuard guard;
        if (const std::optional<Size> size = std::exchange(m_newSize, {}); size && m_view)
            m_view->OnResize(*size);
        if (const std::optional<bool> focus = std::exchange(m_newFocus, {}); focus && m_view)
            m_view->OnFocus(*focus);
    }

    void resizeEvent(QResizeEvent*) override { ReportLater(m_newSize, FromQt(size())); }
    void focusInEvent(QFocusEvent*) override { ReportLater(m_newFocus, true); }
    void focusOutEvent(QFocusEvent*) override { ReportLater(m_newFocus, false); }
    // The Tab key belongs to the content.
    bool focusNextPrevChild(bool) override { return false; }
    // So does the right button.
    void contextMenuEvent(QContextMenuEvent*) override {}

    void mousePressEvent(QMouseEvent* event) override { Send(MouseEvent::Type::Down, *event, m_clicks.Press(*event)); }
    void mouseReleaseEvent(QMouseEvent* event) override { Send(MouseEvent::Type::Up, *event, m_clicks.Count()); }
    void enterEvent(QEnterEvent* event) override { Send(MouseEvent::Type::Entered, *event); }
    void wheelEvent(QWheelEvent* event) override { m_view->OnWheel(TranslateWheelEvent(*event)); }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        Send(event->buttons() ? MouseEvent::Type::Dragged : MouseEvent::Type::Moved, *event);
    }

    void leaveEvent(QEvent*) override
    {
        m_view->OnMouse({MouseEvent::Type::Exited, MouseButton::None, FromQt(mapFromGlobal(QCursor::pos()))});
    }

    void Send(MouseEvent::Type type, const QSinglePointEvent& event, int clickCount = 0)
    {
        m_view->OnMouse(TranslateMouseEvent(type, event, clickCount));
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        const std::optional<EditCommand> edit = PossibleEdit(*event);
        if (m_view && edit)
            m_view->OnEdit(*edit);
        else if (m_view)
            m_view->OnKey(TranslateKeyEvent(*event));
    }

    void keyReleaseEvent(QKeyEvent* event) override
    {
        if (!event->isAutoRepeat())
            m_view->OnKey(TranslateKeyEvent(*event));
    }

    void inputMethodEvent(QInputMethodEvent* event) override
    {
        if (!event->commitString().isEmpty())
            m_view->OnText(event->commitString().toStdU16String());
    }

    bool WantsKey(const QKeyEvent& event) { return IsTypingKey(event) || PossibleEdit(event); }

    std::optional<EditCommand> PossibleEdit(const QKeyEvent& event)
    {
        const std::optional<EditCommand> command = EditCommandOf(event);
        return command && m_view->CanEdit(*command) ? command : std::nullopt;
    }

    View* m_view;
    QImage m_image;
    ClickCounter m_clicks;
    std::optional<Size> m_newSize;
    std::optional<bool> m_newFocus;
};

View::View(Size size) : m_widget(static_cast<QWidget*>(new Widget(*this)))
{
    m_widget.SetSize(size);
}

View::~View()
{
    if (Widget* widget = GetWidget()) {
        widget->Detach();
        DisposeView(Handle());
    }
}

// Null when the host has deleted the palette around the view.
View::Widget* View::GetWidget() const
{
    return static_cast<Widget*>(ToWidget(Handle()));
}

bool View::HasFocus() const
{
    return GetWidget() && GetWidget()->hasFocus();
}

bool View::IsInModalWindow() const
{
    return GetWidget() && GetWidget()->window()->isModal();
}

void View::ShowPixels(const Pixels& pixels)
{
    if (Widget* widget = GetWidget())
        widget->Show(pixels);
}

} // namespace platform
