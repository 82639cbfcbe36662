#include "Dock.h"

#include "platform/Application.h"

#include <QCloseEvent>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <map>

namespace panels {
namespace {

// Never destroyed, because a host may delete its main window while the process exits.
std::map<const void*, Dock*>& DocksByWidget()
{
    static auto& s_docks = *new std::map<const void*, Dock*>;
    return s_docks;
}

void Forget(const Dock* dock)
{
    std::erase_if(DocksByWidget(), [&](const auto& entry) { return entry.second == dock; });
}

QWidget* Wrap(QWidget* inner)
{
    auto* outer = new QWidget;
    auto* layout = new QVBoxLayout(outer);
    layout->setContentsMargins({});
    layout->addWidget(inner);
    return outer;
}

} // namespace

class Dock::PaletteWidget final : public QWidget {
public:
    explicit PaletteWidget(Dock& dock) : m_dock(dock) { setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding); }

private:
    QSize sizeHint() const override { return m_dock.m_preferredSize; }
    QSize minimumSizeHint() const override { return {40, 40}; }
    void resizeEvent(QResizeEvent*) override { m_dock.m_events.Send(kQUIBEventBoundsChanged); }

    Dock& m_dock;
};

Dock* Dock::Find(const void* widget)
{
    const auto found = DocksByWidget().find(widget);
    return found == DocksByWidget().end() ? nullptr : found->second;
}

Dock::Dock(QMainWindow* mainWindow)
    : QDockWidget(mainWindow), m_title(new TitleBar(this)), m_palette(new PaletteWidget(*this))
{
    setAttribute(Qt::WA_QuitOnClose, false);
    setTitleBarWidget(m_title);
    setWidget(Wrap(Wrap(m_palette)));
    hide();
    if (mainWindow)
        mainWindow->addDockWidget(Qt::RightDockWidgetArea, this);
    else
        setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    ApplyPreferredSize();

    for (const QWidget* part : {static_cast<QWidget*>(this), TabPane(), m_palette->parentWidget(), m_palette})
        DocksByWidget()[part] = this;
    connect(this, &QDockWidget::visibilityChanged, this, &Dock::ReportVisibility);
}

Dock::~Dock()
{
    Forget(this);
    // The base class may still report a change of visibility as it is taken apart, when this part has gone.
    disconnect(this, &QDockWidget::visibilityChanged, this, nullptr);
}

void Dock::Dispose()
{
    Forget(this);
    m_events.RemoveAll();
    platform::DisposeView(static_cast<QWidget*>(this));
}

// Being hidden is not being closed: the toolkit also hides a dock while it changes places.
void Dock::SetClosed(bool isClosed)
{
    const platform::DisposalGuard guard;
    m_isClosed = isClosed;
    setVisible(!isClosed);
    ReportVisibility();
}

void Dock::closeEvent(QCloseEvent* event)
{
    SetClosed(true);
    event->accept();
}

void Dock::showEvent(QShowEvent* event)
{
    QDockWidget::showEvent(event);
    m_isClosed = false;
    if (!std::exchange(m_wasShown, true))
        ApplyPreferredSize();
    ReportVisibility();
}

// The toolkit moves the docks behind a tab out of sight instead of hiding them.
bool Dock::IsPaletteVisible() const
{
    return isVisible() && !m_isMinimized && (isWindow() || (geometry().right() >= 0 && geometry().bottom() >= 0));
}

void Dock::ReportVisibility()
{
    const std::pair state(IsPaletteVisible(), m_isClosed);
    if (std::exchange(m_reported, state) != state)
        m_events.Send(kQUIBEventVisibilityChanged, {state.first});
}

void Dock::SetMinimized(bool isMinimized)
{
    if (std::exchange(m_isMinimized, isMinimized) == isMinimized)
        return;
    m_palette->parentWidget()->setVisible(!isMinimized);
    ApplyLimits();
    ApplyPreferredSize();
    ReportVisibility();
}

void Dock::SetLimits(QSize minimum, QSize maximum)
{
    m_palette->setMaximumSize(maximum.expandedTo(minimum));
    m_palette->setMinimumSize(minimum);
    ApplyLimits();
}

// Layouts pass a minimum outwards by themselves, but not a maximum, and only when the main loop next runs.
void Dock::ApplyLimits()
{
    TabPane()->setMaximumSize(m_palette->maximumWidth(), m_isMinimized ? 0 : m_palette->maximumHeight());
    for (const QWidget* part : {m_palette->parentWidget(), TabPane(), static_cast<QWidget*>(this)})
        part->layout()->activate();
}

QSize Dock::ChromeSize() const
{
    const int border = isWindow() ? 2 * style()->pixelMetric(QStyle::PM_DockWidgetFrameWidth, nullptr, this) : 0;
    return {border, border + m_title->sizeHint().height()};
}

void Dock::SetPreferredSize(QSize size)
{
    m_preferredSize = size;
    m_palette->updateGeometry();
    ApplyPreferredSize();
    // Whoever asked must hear of the outcome even if the neighbours allowed no change.
    QTimer::singleShot(0, this, [this] { m_events.Send(kQUIBEventBoundsChanged); });
}

void Dock::ApplyPreferredSize()
{
    const QSize size = m_preferredSize.boundedTo(m_palette->maximumSize()).expandedTo(m_palette->minimumSize());
    const QSize outer = size + ChromeSize();
    auto* mainWindow = qobject_cast<QMainWindow*>(parentWidget());
    if (mainWindow && !isWindow() && isVisible()) {
        mainWindow->resizeDocks({this}, {outer.width()}, Qt::Horizontal);
        mainWindow->resizeDocks({this}, {outer.height()}, Qt::Vertical);
        return;
    }
    // The layouts of a hidden dock are idle, so the palette is sized by hand.
    resize(outer);
    if (!m_isMinimized)
        m_palette->resize(size);
}

} // namespace panels
