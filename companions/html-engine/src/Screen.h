#pragma once

#include "Library.h"
#include "platform/Surface.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace html_engine {

// What the user sees of the engine: the page's view, with the windows that it opens on top (popups, tool tips and
// dialogs). Sends a frame to the library whenever one of them changes.
class Screen final : public QObject {
public:
    Screen(Library library, QWidget& view);

    QWidget& View() const { return m_view; }
    void Resize(const Pair& size);
    // The topmost window that takes input at a global position.
    QWidget& WindowAt(QPoint position) const;
    // Brings more of a window that is larger than the view into sight. False when there is no more in that direction.
    bool Slide(QWidget& window, QPoint distance) const;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    bool TrackOverlay(QWidget& overlay, QEvent::Type type);
    bool Place(QWidget& overlay, QPoint wanted) const;
    void RequestFrame();
    void SendFrame();
    void Compose(platform::Surface& surface) const;

    Library m_library;
    QWidget& m_view;
    // From the bottom up.
    QList<QPointer<QWidget>> m_overlays;
    std::unique_ptr<platform::Surface> m_surface;
    bool m_isFrameRequested = false;
};

} // namespace html_engine
