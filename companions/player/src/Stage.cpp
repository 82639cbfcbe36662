#include "Stage.h"

#include "Player.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

namespace yole {

constexpr int kTextMargin = 12;

bool HasApplication()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

StageView::StageView(Stage& stage) : m_stage(stage)
{
    setFocusPolicy(Qt::StrongFocus);
}

void StageView::SetLook(const StageLook& look)
{
    m_look = look;
    update();
}

void StageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_look.background.isValid() ? m_look.background : palette().window().color());
    painter.setPen(m_look.color.isValid() ? m_look.color : palette().windowText().color());
    painter.drawText(rect().adjusted(kTextMargin, kTextMargin, -kTextMargin, -kTextMargin), Qt::TextWordWrap,
                     m_look.text);
}

void StageView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_stage.SendToScript("onMouseDown", {event->pos().x(), event->pos().y()});
}

void StageView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->pos()))
        m_stage.SendToScript("onClick", {event->pos().x(), event->pos().y()});
}

void StageView::keyPressEvent(QKeyEvent* event)
{
    event->setAccepted(m_stage.KeyDown(event->text()));
}

Stage::Stage(std::shared_ptr<Player> player, bool isDebug)
    : m_isMain(!player),
      m_player(player ? std::move(player) : Player::Create(*this, isDebug)),
      m_id(m_isMain ? 0 : m_player->Stages().Add(*this)),
      m_view(new StageView(*this))
{
}

Stage::~Stage()
{
    if (m_isMain) {
        m_player->ShutDown();
    } else if (m_player) {
        m_player->Stages().Remove(m_id);
        m_player->RunLater("stageClosed", {m_id});
    }
    if (HasApplication())
        delete m_view;
}

void Stage::SetLook(const StageLook& look)
{
    if (m_view)
        m_view->SetLook(look);
}

void Stage::Disconnect()
{
    std::exchange(m_player, nullptr)->Stages().Remove(m_id);
    if (m_delegate)
        m_delegate->orvlYOLEStageDisconnected(this);
}

bool Stage::SendToScript(const char* handler, const QJSValueList& arguments)
{
    const std::shared_ptr<Player> player = m_player;
    return player && player->Run("stageEvent", QJSValueList{m_id, handler} + arguments).value_or(false).toBool();
}

bool Stage::KeyDown(const QString& characters)
{
    const QPointer<StageView> view = m_view;
    if (m_firstResponder && m_firstResponder->keyDown(characters.toStdString()))
        return true;
    if (!view || (!characters.isEmpty() && SendToScript("onKey", {characters})))
        return true;
    return !view || (m_nextResponder && m_nextResponder->keyDown(characters.toStdString()));
}

Opaque_YOLEPlayer* Stage::player() const
{
    return m_player.get();
}

} // namespace yole
