#include "platform/ViewRef.h"

#include "Toolkit.h"

#include <QApplication>
#include <QDockWidget>
#include <QPointer>
#include <QWindow>

namespace platform {

// The widget's own idea of its frame may stem from a moment when the window manager was halfway through making it.
QMargins FrameMarginsOf(const QWidget& widget)
{
    const QWindow* window = widget.isWindow() ? widget.windowHandle() : nullptr;
    if (!window || window->flags().testFlag(Qt::FramelessWindowHint))
        return {};
    return window->frameMargins() | QMargins();
}

struct ViewRef::Target {
    QPointer<QWidget> widget;
};

ViewRef::ViewRef(ViewHandle view) : m_target(std::make_shared<Target>(Target{ToWidget(view)})) {}

ViewHandle ViewRef::Handle() const
{
    return m_target && HasApplication() ? m_target->widget.data() : nullptr;
}

Size ViewRef::GetSize() const
{
    const QWidget* widget = ToWidget(Handle());
    return widget ? FromQt(widget->size()) : Size{};
}

void ViewRef::SetSize(Size size) const
{
    if (QWidget* widget = ToWidget(Handle()))
        widget->resize(ToQt(size));
}

void ViewRef::AddTo(const ViewRef& parent) const
{
    QWidget* widget = ToWidget(Handle());
    if (!widget || !parent.Handle())
        return;
    widget->setParent(ToWidget(parent.Handle()));
    widget->move(0, 0);
    widget->show();
}

void ViewRef::RemoveFromParent() const
{
    if (QWidget* widget = ToWidget(Handle()))
        widget->setParent(nullptr);
}

void ViewRef::Focus() const
{
    if (QWidget* widget = ToWidget(Handle()))
        widget->setFocus();
}

bool ViewRef::IsWindowActive() const
{
    const QWidget* widget = ToWidget(Handle());
    return widget && widget->window() == QApplication::activeWindow();
}

void ViewRef::ActivateWindow() const
{
    if (QWidget* widget = ToWidget(Handle()))
        widget->activateWindow();
}

Size ViewRef::GetWindowSize() const
{
    const QWidget* widget = ToWidget(Handle());
    while (widget && !widget->isWindow() && !qobject_cast<const QDockWidget*>(widget))
        widget = widget->parentWidget();
    return widget ? FromQt(widget->size().grownBy(FrameMarginsOf(*widget))) : Size{};
}

} // namespace platform
