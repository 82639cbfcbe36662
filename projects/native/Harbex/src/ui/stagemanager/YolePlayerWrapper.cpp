#include "ui/stagemanager/YolePlayerWrapper.h"

#include "core/HarbexException.h"
#include "ui/dom/HarbexClass.h"
#include "ui/yole/YoleFramework.h"

namespace vora::stagemanager {

using services::ui::yole::Yole;

namespace {

HarbexErrorCode ToErrorCode(YOLEError error)
{
    if (error == kYOLESuccess)
        return HarbexErrorCode_success;
    LogDebug("Call to ::YOLEPlayer failed with YOLEError (%d)", error);
    return HarbexErrorCode_internalError;
}

} // namespace

YolePlayerWrapper::YolePlayerWrapper(IServiceContext* context, PlayerOptions options)
    : m_callbacks(context->GetService<services::host::IApplicationCallbacks>())
{
    const HarbexErrorCode result = m_callbacks->AllocatePlayer(&m_player, options);
    HarbexException::Assert(result == HarbexErrorCode_success && m_player, HarbexErrorCode_PlayerAllocationFailed,
                            "StageManager: Cannot allocate YOLE player. <%d>", result);
    dom::connect(m_player, context);
    LogDebug("Connected Harbex DOM to YOLE player");
}

YolePlayerWrapper::~YolePlayerWrapper()
{
    dom::disconnect(m_player);
    LogDebug("Disconnected Harbex DOM from YOLE player");
    m_callbacks->DisposePlayer(m_player);
}

HarbexErrorCode YolePlayerWrapper::LoadComponent(IKZString* folder)
{
    return ToErrorCode(Yole().PlayerLoadComponent(m_player, folder->CString()));
}

HarbexErrorCode YolePlayerWrapper::CallExternalInterface(IKZString* request, const char*& answer)
{
    // The player's own text would go with the player.
    static std::string s_answer;
    const char* text = nullptr;
    const YOLEError error = Yole().PlayerCallExternalInterface(m_player, request->CString(), &text);
    if (error == kYOLESuccess && text)
        answer = s_answer.assign(text).c_str();
    return ToErrorCode(error);
}

} // namespace vora::stagemanager
