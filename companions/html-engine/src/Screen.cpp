#include "Screen.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QPainter>
#include <algorithm>

namespace html_engine {
namespace {

using platform::Surface;

int ToSide(double points)
{
    return points >= 1 ? static_cast<int>(std::min<double>(points, Surface::kMaxSide)) : 1;
}

// The room is negative for an overlay that is larger than the view.
int ClampToRoom(int position, int room)
{
    return std::clamp(position, std::min(room, 0), std::max(room, 0));
}

// Off screen, a window's backing store is an image. Null until the window has been painted.
const QImage* ImageOf(const QWidget& window)
{
    QBackingStore* store = window.backingStore();
    return store ? dynamic_cast<const QImage*>(store->paintDevice()) : nullptr;
}

} // namespace

Screen::Screen(Library library, QWidget& view) : m_library(std::move(library)), m_view(view)
{
    m_view.setWindowFlag(Qt::FramelessWindowHint);
    m_view.move(0, 0);
    m_library.Obey(Client::resizeBrowser, std::bind_front(&Screen::Resize, this));
    qApp->installEventFilter(this);
}

void Screen::Resize(const Pair& size)
{
    m_view.resize(ToSide(size.first), ToSide(size.second));
}

QWidget& Screen::WindowAt(QPoint position) const
{
    const auto hit = std::find_if(m_overlays.rbegin(), m_overlays.rend(), [&](const QWidget* overlay) {
        return overlay && overlay->windowType() != Qt::ToolTip && overlay->geometry().contains(position);
    });
    return hit == m_overlays.rend() ? m_view : **hit;
}

bool Screen::eventFilter(QObject* receiver, QEvent* event)
{
    if (!receiver->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(receiver);
    const bool isOverlayChange = widget->isWindow() && widget != &m_view && TrackOverlay(*widget, event->type());
    if (isOverlayChange || event->type() == QEvent::Paint)
        RequestFrame();
    return false;
}

// True for the events that change the picture without any painting.
bool Screen::TrackOverlay(QWidget& overlay, QEvent::Type type)
{
    if (type == QEvent::Show)
        m_overlays.append(&overlay);
    else if (type == QEvent::Hide)
        m_overlays.removeAll(&overlay);
    return type == QEvent::Show || type == QEvent::Hide || type == QEvent::Move;
}

bool Screen::Slide(QWidget& window, QPoint distance) const
{
    const QSize excess = window.size() - m_view.size();
    const QPoint offset(excess.width() > 0 ? distance.x() : 0, excess.height() > 0 ? distance.y() : 0);
    return !offset.isNull() && Place(window, window.geometry().topLeft() + offset);
}

// Nothing can be shown outside the view, so an overlay stays inside it or, where it is larger, covers it. False if
// it stays where it is.
bool Screen::Place(QWidget& overlay, QPoint wanted) const
{
    const QSize room = m_view.size() - overlay.size();
    const QPoint place(ClampToRoom(wanted.x(), room.width()), ClampToRoom(wanted.y(), room.height()));
    if (place == overlay.geometry().topLeft())
        return false;
    overlay.setGeometry({place, overlay.size()});
    return true;
}

// The painting that is under way has ended by the time the frame is sent.
void Screen::RequestFrame()
{
    if (!std::exchange(m_isFrameRequested, true))
        platform::PerformOnMainThread([this] { SendFrame(); });
}

void Screen::SendFrame()
{
    m_overlays.removeAll(nullptr);
    for (QWidget* overlay : QList(m_overlays))
        Place(*overlay, overlay->geometry().topLeft());
    m_isFrameRequested = false;

    if (!m_surface || QSize(m_surface->Width(), m_surface->Height()) != m_view.size())
        m_surface = Surface::Create(m_view.width(), m_view.height());
    if (!m_surface)
        return;
    Compose(*m_surface);
    m_library.Call(Server::render, m_surface->Id());
}

void Screen::Compose(Surface& surface) const
{
    QImage frame(surface.Pixels(), surface.Width(), surface.Height(), QImage::Format_RGB32);
    QPainter painter(&frame);
    if (const QImage* image = ImageOf(m_view))
        painter.drawImage(0, 0, *image);
    for (const QWidget* overlay : m_overlays) {
        if (const QImage* image = ImageOf(*overlay))
            painter.drawImage(m_view.mapFromGlobal(overlay->geometry().topLeft()), *image, overlay->rect());
    }
}

} // namespace html_engine
