#pragma once

#include "AtomStore.h"
#include "ObjectModels.h"
#include "StageTable.h"

#include <QDir>
#include <QJSEngine>

#include <memory>

struct Opaque_YOLEPlayer {};

namespace yole {

// One script engine with its stages and object models. Script can run a nested loop in which the player is shut
// down, so whoever runs script holds a reference until it has returned.
class Player final : public QObject, public Opaque_YOLEPlayer, public std::enable_shared_from_this<Player> {
    Q_OBJECT

public:
    struct Outcome {
        bool hasThrown;
        QJSValue value;
    };

    static std::shared_ptr<Player> Create(OrvlYOLEStage& mainStage, bool isDebug);
    // Null for a player that has been shut down.
    static std::shared_ptr<Player> Find(Opaque_YOLEPlayer* handle);

    Player(OrvlYOLEStage& mainStage, bool isDebug);

    void ShutDown();

    void ChangeAttributes(uint32_t set, uint32_t clear) { m_attributes = (m_attributes | set) & ~clear; }
    bool HasComponent() const { return m_hasComponent; }
    YOLEError LoadComponent(const QString& folder);
    YOLEError CallExternalInterface(const QString& request, const char*& answer);

    // Runs one of the operations that Prelude.js exports. The second form traces an exception and answers nothing, and
    // the third runs the operation from the event loop.
    Outcome Attempt(const char* operation, const QJSValueList& arguments);
    std::optional<QJSValue> Run(const char* operation, const QJSValueList& arguments);
    void RunLater(const char* operation, const QJSValueList& arguments);

    OrvlYOLEStageDelegateProtocol* MainDelegate() const;
    QJSEngine& Engine() { return m_engine; }
    AtomStore& Atoms() { return m_atoms; }
    ObjectModels& Models() { return m_models; }
    StageTable& Stages() { return m_stages; }

    // What Prelude.js calls.
    Q_INVOKABLE QJSValue callApplication(const QString& request);
    Q_INVOKABLE QJSValue load(const QString& path);
    Q_INVOKABLE QJSValue compile(const QString& path, const QStringList& parameters);
    Q_INVOKABLE void later(const QJSValue& callback) { RunLater("call", {callback}); }
    Q_INVOKABLE void trace(const QString& text) const;

private:
    QJSValue Expose(QObject& object);
    QJSValue Compile(const QString& source, const QString& path, const QStringList& parameters);
    QJSValue Throw(const QString& message);

    OrvlYOLEStage* m_mainStage;
    const bool m_isDebug;
    uint32_t m_attributes = 0;
    bool m_hasComponent = false;
    QDir m_folder;
    std::string m_answer;

    // The engine outlives every script value below.
    QJSEngine m_engine;
    AtomStore m_atoms;
    ObjectModels m_models{*this};
    StageTable m_stages{*this};
    QJSValue m_attempt;
};

} // namespace yole
