#pragma once

#include "player/Yole.h"

#include <QJSValue>
#include <QObject>

#include <optional>
#include <vector>

namespace yole {

class Player;

// The object models of one player. Script holds each host object as a proxy, whose traps end up here.
class ObjectModels final : public QObject {
    Q_OBJECT

public:
    explicit ObjectModels(Player& player) : m_player(player) {}

    YOLEError Add(const QString& name, void* userData, const YOLEObjectModelCallbacks& callbacks);
    YOLEError Disconnect(const QString& name);
    void DisconnectAll();

    // Nothing when no model has that user data.
    std::optional<QJSValue> ProxyOf(void* userData, void* object, const QJSValue& className);
    void* ObjectOf(const QJSValue& proxy) const;

    // What Prelude.js calls. These take the name of a model,
    Q_INVOKABLE QJSValue getRoot(const QString& name);
    Q_INVOKABLE QJSValue findClass(const QString& name, const QJSValue& className);
    Q_INVOKABLE QJSValue createObject(const QString& name, const QJSValue& className, const QJSValue& arguments);
    Q_INVOKABLE QJSValue handleEvent(const QString& name, const QJSValue& target, const QJSValue& type,
                                     const QJSValue& data);
    // and these a proxy.
    Q_INVOKABLE QJSValue getPropertyFlags(const QJSValue& proxy, const QJSValue& key);
    Q_INVOKABLE QJSValue getProperty(const QJSValue& proxy, const QJSValue& key);
    Q_INVOKABLE QJSValue setProperty(const QJSValue& proxy, const QJSValue& key, const QJSValue& value);
    Q_INVOKABLE QJSValue deleteProperty(const QJSValue& proxy, const QJSValue& key);
    Q_INVOKABLE QJSValue invokeMethod(const QJSValue& proxy, const QJSValue& key, const QJSValue& arguments);
    Q_INVOKABLE QJSValue nextEnumIndex(const QJSValue& proxy, int index);
    Q_INVOKABLE QJSValue getEnumName(const QJSValue& proxy, int index, bool wantsValue);

private:
    struct Model : YOLEObjectModelCallbacks {
        QString name;
        void* userData;
    };

    struct HostObject {
        Model model;
        void* object;
        QJSValue proxy;
    };

    std::optional<HostObject> FindTarget(const QString& name) const;
    std::optional<HostObject> FindTarget(const QJSValue& proxy) const;
    template <class Key, class Call>
    QJSValue CallHost(const Key& key, Call call);

    QJSValue Adopt(const Model& model, void* object);
    YOLEAtom Atom(const QJSValue& value);
    std::vector<YOLEAtom> ArgumentVector(const QJSValue& arguments);

    Player& m_player;
    std::vector<Model> m_models;
    std::vector<HostObject> m_objects;
};

} // namespace yole
