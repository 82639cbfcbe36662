#pragma once

#include "player/OrvlYOLEStage.h"

#include <QJSValue>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace yole {

class Player;
class Stage;

// Whether there is an application object for stages to show in. A host's goes at the end of its main, and the widgets
// that are left then can no longer be deleted.
bool HasApplication();

// A colour that is not valid leaves the application's own.
struct StageLook {
    QString text;
    QColor color;
    QColor background;
};

// Shows a stage's text and hands it the input.
class StageView final : public QWidget {
public:
    explicit StageView(Stage& stage);

    void SetLook(const StageLook& look);

private:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    Stage& m_stage;
    StageLook m_look;
};

class Stage final : public OrvlYOLEStage {
public:
    // Without a player it is the main stage of a new one.
    Stage(std::shared_ptr<Player> player, bool isDebug);
    ~Stage() override;

    void SetLook(const StageLook& look);
    void Disconnect();

    // The stage may be gone after either. Each answers whether the input was taken.
    bool SendToScript(const char* handler, const QJSValueList& arguments);
    bool KeyDown(const QString& characters);

    Opaque_YOLEPlayer* player() const override;
    void* view() const override { return static_cast<QWidget*>(m_view.data()); }
    OrvlYOLEStageDelegateProtocol* stageDelegate() const override { return m_delegate; }
    void setStageDelegate(OrvlYOLEStageDelegateProtocol* delegate) override { m_delegate = delegate; }
    void setFirstResponder(OrvlYOLEResponder* responder) override { m_firstResponder = responder; }
    void setNextResponder(OrvlYOLEResponder* responder) override { m_nextResponder = responder; }

private:
    const bool m_isMain;
    std::shared_ptr<Player> m_player;
    const int m_id;
    QPointer<StageView> m_view;
    OrvlYOLEStageDelegateProtocol* m_delegate = nullptr;
    OrvlYOLEResponder* m_firstResponder = nullptr;
    OrvlYOLEResponder* m_nextResponder = nullptr;
};

} // namespace yole
