/*
 * Turns what the framework asks of a stage into calls on its native window, and the window's state
 * into stage properties. A request for a new stage opens a window, wraps it in a child stage and
 * leaves that with the stage service, while extension calls and URL requests go to the library's
 * own functions. The window is given up on disconnect; move, size, state and property requests
 * that arrive later are ignored.
 */
#include "ui/yole/YoleStageDelegate.h"

#include "Harbex.h"
#include "core/EnumNames.h"
#include "platform/Application.h"
#include "platform/Screen.h"

#include <algorithm>

namespace vora::services::ui::yole {

using window::INativeWindow;
using enum YOLEStagePropertyId;

namespace {

// Windows measure from the top of the screen and the framework from its bottom. The conversion is its own inverse.
template <class To, class From>
To Flipped(const From& rect)
{
    // The rectangle's own height stays out of the sum, so y names the same edge on both sides. On
    // a screen 900 high, 200 becomes 700, and 700 becomes 200 again.
    return {rect.x, platform::MainScreenSize().height - rect.y, rect.width, rect.height};
}

INativeWindow::Size ToWindowSize(YOLESize size)
{
    return {size.width, size.height};
}

// A limit that lacks a dimension is no limit.
template <class Pick>
void ApplyLimit(YOLESize& size, INativeWindow::Size limit, Pick pick)
{
    // A limit of 300 by 0 changes nothing. With min as pick, a size of 1000 by 500 under a limit
    // of 800 by 600 becomes 800 by 500.
    if (limit.width != 0 && limit.height != 0)
        size = {pick(size.width, limit.width), pick(size.height, limit.height)};
}

} // namespace

YoleStageDelegate::YoleStageDelegate(std::unique_ptr<INativeWindow> window, IYoleStage& stage,
                                     host::IApplicationCallbacks* callbacks, IYoleStageService* stageService)
    : m_nativeWindow(std::move(window)),
      m_yoleStageService(stageService),
      m_stage(stage),
      m_applicationCallbacks(callbacks)
{
}

bool YoleStageDelegate::orvlYOLEPlayerRequestNewStage(YOLECocoaPlayerRequestNewStageArgs& args)
try {
    const AutoReleasePoolScope pool;
    // Cleared first, so that the early returns report no stage.
    args.newStage = nullptr;
    std::unique_ptr<INativeWindow> window = OpenWindow(args.name);
    if (!window)
        return false;
    auto stage = IYoleStage::Create(false, &m_stage, std::move(window), m_applicationCallbacks, m_yoleStageService);
    if (!stage)
        return false;
    stage->GetNativeWindow()->SetContent(stage->GetStageView()->view());
    // The view stays where it is when the stage is moved into the service, so this pointer remains
    // good. The service owns the stage; the framework only borrows its view.
    args.newStage = stage->GetStageView();
    m_yoleStageService->AddStage(std::move(stage));
    return true;
} catch (...) {
    // AddStage may throw after newStage was set, and the stage would then be gone. Catching
    // everything also keeps exceptions out of the framework.
    args.newStage = nullptr;
    return false;
}

// A stage is named "extension id|window type".
std::unique_ptr<INativeWindow> YoleStageDelegate::OpenWindow(const std::string& stageName)
{
    // The last separator counts, so "a|b|Panel" gives the id "a|b" and the type "Panel". Without a
    // separator the whole name serves as both.
    const size_t separator = stageName.rfind('|');
    const std::string typeName = separator == std::string::npos ? stageName : stageName.substr(separator + 1);
    INativeWindow::Options options{.type = GetWindowType(typeName.c_str()), .bounds = {200, 200, 200, 200}};
    // Also fills in isSubWindow, which the policy below depends on. When the id is taken, the
    // window becomes a sub window under a name such as id_sub1 and unloads on close; otherwise it
    // inherits this window's policy.
    options.extensionId = m_yoleStageService->GetUniqueStageId(stageName.substr(0, separator), options.isSubWindow);
    options.unloadPolicy =
        options.isSubWindow ? HarbexExtensionUnloadPolicy_OnClose : m_nativeWindow->GetUnloadPolicy();
    auto window = INativeWindow::Create(m_applicationCallbacks, options.type, false);
    return window && window->Init(options) ? std::move(window) : nullptr;
}

std::optional<std::string> YoleStageDelegate::orvlYOLEPlayerAppFunction(const std::string& request)
{
    const char* answer = nullptr;
    HarbexExtensionCall(kStageManagerCallerId, request.c_str(), &answer);
    // A null answer means none; an empty string still counts as an answer.
    return answer ? std::optional<std::string>(answer) : std::nullopt;
}

bool YoleStageDelegate::orvlYOLEPlayerRequestUrl(YOLECocoaPlayerRequestUrlArgs& args)
{
    args.isAllowed = true;
    // False only when the library has streamed the URL itself. The request is marked as allowed in
    // either case.
    return HarbexRequestUrl(args.url.c_str(), args.stream) != HarbexUrl_Streamed;
}

bool YoleStageDelegate::orvlYOLEStageRequestStartMove()
{
    // A move starts only while a left mouse press is being handled, and the same holds for a
    // resize.
    return m_nativeWindow && platform::IsHandlingLeftMouseDown() && m_nativeWindow->StartMove();
}

bool YoleStageDelegate::orvlYOLEStageRequestStartResize(uint32_t edgeOrCorner)
{
    using Edge = INativeWindow::EdgeOrCorner;
    // Clamped before the cast, so a number above that of None becomes None.
    const auto edge = static_cast<Edge>(std::min(edgeOrCorner, static_cast<uint32_t>(Edge::None)));
    return m_nativeWindow && platform::IsHandlingLeftMouseDown() && m_nativeWindow->StartResize(edge);
}

void YoleStageDelegate::orvlYOLEStageRequestActivate()
{
    if (m_nativeWindow)
        m_nativeWindow->SetWindowActive();
}

void YoleStageDelegate::orvlYOLEStageRequestMinimize()
{
    if (m_nativeWindow)
        m_nativeWindow->Minimize();
}

void YoleStageDelegate::orvlYOLEStageRequestRestore()
{
    if (m_nativeWindow)
        m_nativeWindow->Restore();
}

// The first request is the framework's default size, so the second is the one to centre.
void YoleStageDelegate::orvlYOLEStageRequestSize(YOLESize size)
{
    using kzfoundation::data::Truncated;
    if (!m_nativeWindow)
        return;
    m_nativeWindow->SetContentSize(Truncated<int>(size.width), Truncated<int>(size.height));
    // The first request only sets the size. The second also centres the window, unless the Bounds
    // property has placed it before; from the third on, only the size changes.
    if (++m_boundsSetCount == 2 && !std::exchange(m_hasSetInitialBounds, true))
        m_nativeWindow->CenterWindow();
}

void YoleStageDelegate::orvlYOLEStageSetProperty(const OrvlYOLEStageProperty& property)
{
    if (!m_nativeWindow)
        return;
    // Each case expects the value type that belongs to its property: std::get throws when the
    // variant holds another.
    switch (property.id) {
    case AlwaysInFront:
        return m_nativeWindow->SetWindowAlwaysInFront(std::get<bool>(property.value));
    case Bounds:
        // Content that chooses its own position must not be centred by a later size request.
        m_hasSetInitialBounds = true;
        return m_nativeWindow->SetWindowBounds(Flipped<INativeWindow::Bounds>(std::get<YOLERect>(property.value)));
    case MaxSize:
        return m_nativeWindow->SetMaxWindowSize(ToWindowSize(std::get<YOLESize>(property.value)));
    case MinSize:
        return m_nativeWindow->SetMinWindowSize(ToWindowSize(std::get<YOLESize>(property.value)));
    case Title:
        return m_nativeWindow->SetWindowTitle(std::get<std::string>(property.value));
    case Visible:
        return m_nativeWindow->SetWindowVisible(std::get<bool>(property.value));
    default:
        return;
    }
}

void YoleStageDelegate::orvlYOLEStageGetProperty(OrvlYOLEStageProperty& property)
{
    if (!m_nativeWindow)
        return;
    // For the two size limits the value is input as well as output. Properties without a case keep
    // the value they came with.
    auto& value = property.value;
    switch (property.id) {
    case Active:
        value = m_nativeWindow->IsWindowActive();
        break;
    case AlwaysInFront:
        value = m_nativeWindow->IsWindowAlwaysInFront();
        break;
    case Bounds:
        value = Flipped<YOLERect>(m_nativeWindow->GetWindowBounds());
        break;
    case DisplayState:
        // 1 when minimised and 0 in any other state, as an unsigned number so that the variant
        // holds that type.
        value = uint32_t{m_nativeWindow->GetDisplayState() == INativeWindow::DisplayState::Minimized};
        break;
    case MaxSize:
        // The framework's own limit comes in, and the stricter of the two goes out: the smaller
        // maximum here, the larger minimum below.
        ApplyLimit(std::get<YOLESize>(value), m_nativeWindow->GetMaxWindowSize(), std::ranges::min);
        break;
    case MinSize:
        ApplyLimit(std::get<YOLESize>(value), m_nativeWindow->GetMinWindowSize(), std::ranges::max);
        break;
    case Title:
        value = m_nativeWindow->GetWindowTitle();
        break;
    case Visible:
        value = m_nativeWindow->IsWindowVisible();
        break;
    case Chrome:
        // Chrome and Transparent have fixed answers that do not depend on the window.
        value = uint32_t{0};
        break;
    case Transparent:
        value = false;
        break;
    }
}

// Closing the window may lead back here, so the window is taken out first.
void YoleStageDelegate::orvlYOLEStageDisconnected(OrvlYOLEStage* stage)
{
    const AutoReleasePoolScope pool;
    // Null when the call comes from Disconnect.
    if (stage)
        stage->setStageDelegate(nullptr);
    // From here on GetNativeWindow returns null, and a nested call finds no window and skips this
    // block.
    if (const std::unique_ptr<INativeWindow> window = std::move(m_nativeWindow)) {
        // The service puts off deleting the stage, so this delegate, which is part of it, still
        // exists while the window closes. The window itself is destroyed at the end of the block,
        // before the pool is released.
        m_yoleStageService->RemoveStage(window->GetExtensionId());
        window->CloseWindow();
    }
}

} // namespace vora::services::ui::yole
