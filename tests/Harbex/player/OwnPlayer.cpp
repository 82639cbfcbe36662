#include "OwnPlayer.h"

#include "Harbex.h"

#include <QWidget>

namespace test {

OwnPlayer::OwnPlayer()
{
    const YOLEInitializeArgs runtime{.version = kYOLEInitializeVersion};
    YOLEInitialize(&runtime);
    const YOLEStageArgs args;
    m_mainStage.reset(YOLEStageCreate(&args));
    m_mainStage->setStageDelegate(this);
    YOLEPlayerChangeAttributes(Handle(), kYOLEAttributeCallApplication | kYOLEAttributeLoadFiles, 0);
}

OwnPlayer::~OwnPlayer()
{
    m_mainStage.reset();
    YOLETerminate();
}

bool OwnPlayer::orvlYOLEPlayerRequestNewStage(YOLECocoaPlayerRequestNewStageArgs& args)
{
    const YOLEStageArgs stageArgs{.parentPlayer = Handle()};
    args.newStage = YOLEStageCreate(&stageArgs);
    m_stages[args.newStage].reset(args.newStage);
    args.newStage->setStageDelegate(this);
    auto* window = static_cast<QWidget*>(args.newStage->view());
    window->setWindowTitle(QString::fromStdString(args.name));
    window->show();
    return true;
}

std::optional<std::string> OwnPlayer::orvlYOLEPlayerAppFunction(const std::string& request)
{
    const char* answer = "";
    HarbexExtensionCall("STAGEMANAGER", request.c_str(), &answer);
    return answer;
}

bool OwnPlayer::orvlYOLEPlayerRequestUrl(YOLECocoaPlayerRequestUrlArgs& args)
{
    return HarbexRequestUrl(args.url.c_str(), args.stream) != HarbexUrl_Streamed;
}

} // namespace test
