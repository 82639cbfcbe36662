#pragma once

#include "player/OrvlYOLEStage.h"

#include <QJSValue>
#include <QObject>

#include <map>

namespace yole {

class Player;
class Stage;

// The stages of one player besides its main stage. Script knows them by number, so that it cannot hold on to one that
// has gone: what it asks of such a stage is ignored.
class StageTable final : public QObject {
    Q_OBJECT

public:
    explicit StageTable(Player& player) : m_player(player) {}

    int Add(Stage& stage);
    void Remove(int id) { m_stages.erase(id); }
    void DisconnectAll();

    // What Prelude.js calls. `open` answers 0 when the application refuses.
    Q_INVOKABLE int open(const QString& name);
    Q_INVOKABLE void close(int id);
    Q_INVOKABLE void setLook(int id, const QString& text, const QString& color, const QString& background);
    Q_INVOKABLE QJSValue getWindowProperty(int id, uint property);
    Q_INVOKABLE void setWindowProperty(int id, uint property, const QJSValue& value);
    Q_INVOKABLE void resize(int id, double width, double height);
    Q_INVOKABLE void activate(int id);
    Q_INVOKABLE void minimize(int id);
    Q_INVOKABLE void restore(int id);
    Q_INVOKABLE bool startMove(int id);
    Q_INVOKABLE bool startResize(int id, uint edgeOrCorner);

private:
    Stage* Find(int id) const;
    OrvlYOLEStageDelegateProtocol* DelegateOf(int id) const;

    Player& m_player;
    std::map<int, Stage*> m_stages;
    int m_lastId = 0;
};

} // namespace yole
