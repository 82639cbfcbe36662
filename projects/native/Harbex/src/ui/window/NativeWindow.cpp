#include "ui/window/NativeWindow.h"

#include "Harbex.h"
#include "host/IApplicationCallbacks.h"
#include "platform/NotificationCenter.h"

namespace vora::services::ui::window {
namespace {

using Bounds = INativeWindow::Bounds;
using Edge = INativeWindow::EdgeOrCorner;

// An edge stops at the opposite one instead of pushing the window along.
Bounds Resized(Bounds bounds, Edge edge, platform::Point offset)
{
    if (edge == Edge::Left || edge == Edge::TopLeft || edge == Edge::BottomLeft) {
        bounds.x += std::min(offset.x, bounds.width);
        bounds.width -= offset.x;
    }
    if (edge == Edge::Top || edge == Edge::TopLeft || edge == Edge::TopRight) {
        bounds.y += std::min(offset.y, bounds.height);
        bounds.height -= offset.y;
    }
    if (edge == Edge::Right || edge == Edge::TopRight || edge == Edge::BottomRight)
        bounds.width += offset.x;
    if (edge == Edge::Bottom || edge == Edge::BottomLeft || edge == Edge::BottomRight)
        bounds.height += offset.y;
    return bounds;
}

} // namespace

void NsNativeWindowDelegate::windowWillClose() const
{
    const AutoReleasePoolScope pool;
    if (m_nativeWindow.IsSubWindow())
        platform::NotificationCenter::Default().Post(HarbexUiSubWindowWillCloseNotification, &m_nativeWindow);
    else if (m_nativeWindow.GetUnloadPolicy() != HarbexExtensionUnloadPolicy_Never)
        HarbexUnloadExtension(m_nativeWindow.GetExtensionId().c_str());
}

NativeWindow::NativeWindow(host::IApplicationCallbacks* callbacks) : m_callbacks(callbacks) {}

NativeWindow::~NativeWindow() = default;

bool NativeWindow::Open(Bounds bounds)
{
    m_window = platform::Window::Create(bounds, GetWindowStyle(), GetWindowLevel());
    if (!m_window) {
        LogError("Unable to create a window for %s: there is no display", GetExtensionId());
        return false;
    }
    if (!IsMainStageWindow()) {
        m_window->SetCloseHandler([delegate = NsNativeWindowDelegate(*this)] { delegate.windowWillClose(); });
        m_window->Center();
        m_window->SetHidesOnDeactivate(true);
    }
    return true;
}

platform::ViewHandle NativeWindow::GetPlatformWindow() const
{
    return m_window ? m_window->Handle() : nullptr;
}

void NativeWindow::SetContent(platform::ViewHandle view)
{
    m_window->SetContent(view);
}

void NativeWindow::CloseWindow()
{
    m_window->Close();
}

Bounds NativeWindow::GetWindowBounds() const
{
    return m_window->GetFrame();
}

void NativeWindow::SetWindowBounds(Bounds bounds)
{
    m_window->SetFrame(bounds);
}

INativeWindow::Size NativeWindow::GetMaxWindowSize() const
{
    return m_window->GetMaxSize();
}

void NativeWindow::SetMaxWindowSize(Size size)
{
    m_window->SetMaxSize(size);
}

INativeWindow::Size NativeWindow::GetMinWindowSize() const
{
    return m_window->GetMinSize();
}

void NativeWindow::SetMinWindowSize(Size size)
{
    m_window->SetMinSize(size);
}

bool NativeWindow::IsWindowActive() const
{
    return m_window->IsActive();
}

void NativeWindow::SetWindowActive()
{
    m_window->Activate();
}

bool NativeWindow::IsWindowVisible() const
{
    return m_window->IsVisible();
}

void NativeWindow::SetWindowVisible(bool visible)
{
    m_window->SetVisible(visible);
}

std::string NativeWindow::GetWindowTitle() const
{
    return m_window->GetTitle();
}

void NativeWindow::SetWindowTitle(const std::string& title)
{
    m_window->SetTitle(title);
}

bool NativeWindow::StartMove()
{
    m_window->TrackDrag([this, start = GetWindowBounds()](platform::Point offset) {
        SetWindowBounds({start.x + offset.x, start.y + offset.y, start.width, start.height});
    });
    return true;
}

bool NativeWindow::StartResize(EdgeOrCorner edge)
{
    if (edge == Edge::None)
        return false;
    m_window->TrackDrag([this, edge, start = GetWindowBounds()](platform::Point offset) {
        SetWindowBounds(Resized(start, edge, offset));
    });
    return true;
}

void NativeWindow::SetContentSize(int width, int height)
{
    const Size content = m_window->GetContentSize();
    Bounds bounds = GetWindowBounds();
    bounds.width += width > 0 ? width - content.width : 0;
    bounds.height += height > 0 ? height - content.height : 0;
    SetWindowBounds(bounds);
}

void NativeWindow::CenterWindow()
{
    if (m_window)
        m_window->Center();
}

void ModalNativeWindow::SetWindowActive()
{
    SetWindowVisible(true);
}

void ModalNativeWindow::SetWindowVisible(bool visible)
{
    if (!visible)
        m_window->SetVisible(false);
    else if (!IsWindowVisible())
        m_window->RunModal();
}

} // namespace vora::services::ui::window
