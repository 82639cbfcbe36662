#include "ObjectModels.h"

#include "Player.h"

#include <algorithm>

namespace yole {

YOLEError ObjectModels::Add(const QString& name, void* userData, const YOLEObjectModelCallbacks& callbacks)
{
    if (callbacks.version != kYOLEObjectModelVersion || FindTarget(name))
        return kYOLEInvalidParameter;
    m_models.push_back({callbacks, name, userData});
    return kYOLESuccess;
}

YOLEError ObjectModels::Disconnect(const QString& name)
{
    if (!std::erase_if(m_models, [&](const Model& model) { return model.name == name; }))
        return kYOLENotFound;
    const auto released = std::ranges::partition(m_objects, [&](auto& held) { return held.model.name != name; });
    const std::vector<HostObject> objects(released.begin(), released.end());
    m_objects.erase(released.begin(), released.end());
    for (const HostObject& held : objects)
        held.model.releaseObject(&m_player, held.model.userData, held.object);
    return kYOLESuccess;
}

void ObjectModels::DisconnectAll()
{
    while (!m_models.empty())
        Disconnect(QString(m_models.back().name));
}

std::optional<QJSValue> ObjectModels::ProxyOf(void* userData, void* object, const QJSValue& className)
{
    if (const auto held = std::ranges::find(m_objects, object, &HostObject::object); held != m_objects.end())
        return held->proxy;
    const auto model = std::ranges::find(m_models, userData, &Model::userData);
    if (model == m_models.end())
        return std::nullopt;
    HostObject held{*model, object, m_player.Attempt("makeProxy", {className}).value};
    return m_objects.emplace_back(std::move(held)).proxy;
}

void* ObjectModels::ObjectOf(const QJSValue& proxy) const
{
    const std::optional<HostObject> target = FindTarget(proxy);
    return target ? target->object : nullptr;
}

// Targets are copies, because a callback may disconnect its own model.
std::optional<ObjectModels::HostObject> ObjectModels::FindTarget(const QString& name) const
{
    const auto model = std::ranges::find(m_models, name, &Model::name);
    return model == m_models.end() ? std::nullopt : std::optional(HostObject{*model, nullptr, {}});
}

std::optional<ObjectModels::HostObject> ObjectModels::FindTarget(const QJSValue& proxy) const
{
    const auto held = std::ranges::find_if(m_objects, [&](auto& each) { return each.proxy.strictlyEquals(proxy); });
    return held == m_objects.end() ? std::nullopt : std::optional(*held);
}

template <class Key, class Call>
QJSValue ObjectModels::CallHost(const Key& key, Call call)
{
    const std::optional<HostObject> target = FindTarget(key);
    if (!target) {
        m_player.Engine().throwError(QJSValue::ReferenceError, "The object model is not connected");
        return {};
    }
    const AtomStore::Scope scope(m_player.Atoms());
    QJSValue result = call(target->model, target->object);
    if (const std::optional<QJSValue> exception = m_player.Atoms().TakeException())
        m_player.Engine().throwError(*exception);
    return result;
}

QJSValue ObjectModels::Adopt(const Model& model, void* object)
{
    if (!object)
        return QJSValue::NullValue;
    const QJSValue className = AtomStore::ValueOf(model.getClassName(&m_player, model.userData, object));
    return ProxyOf(model.userData, object, className).value_or(QJSValue::NullValue);
}

YOLEAtom ObjectModels::Atom(const QJSValue& value)
{
    return m_player.Atoms().AtomOf(value);
}

std::vector<YOLEAtom> ObjectModels::ArgumentVector(const QJSValue& arguments)
{
    std::vector<YOLEAtom> atoms{nullptr};
    for (quint32 index = 0, count = arguments.property("length").toUInt(); index < count; ++index)
        atoms.push_back(Atom(arguments.property(index)));
    return atoms;
}

QJSValue ObjectModels::getRoot(const QString& name)
{
    return CallHost(name,
                    [&](const Model& model, void*) { return Adopt(model, model.getRoot(&m_player, model.userData)); });
}

QJSValue ObjectModels::findClass(const QString& name, const QJSValue& className)
{
    return CallHost(name, [&](const Model& model, void*) {
        void* found = nullptr;
        return Adopt(model, model.findClass(&m_player, model.userData, Atom(className), &found) ? found : nullptr);
    });
}

QJSValue ObjectModels::createObject(const QString& name, const QJSValue& className, const QJSValue& arguments)
{
    return CallHost(name, [&](const Model& model, void*) {
        const auto argv = ArgumentVector(arguments);
        void* object = model.createObject(&m_player, model.userData, Atom(className), argv.size() - 1, argv.data());
        return Adopt(model, object);
    });
}

QJSValue ObjectModels::handleEvent(const QString& name, const QJSValue& target, const QJSValue& type,
                                   const QJSValue& data)
{
    return CallHost(name, [&](const Model& model, void*) {
        return model.handleEvent(&m_player, model.userData, Atom(target), Atom(type), Atom(data));
    });
}

QJSValue ObjectModels::getPropertyFlags(const QJSValue& proxy, const QJSValue& key)
{
    return CallHost(proxy, [&](const Model& model, void* object) {
        return model.getPropertyFlags(&m_player, model.userData, object, Atom(key));
    });
}

QJSValue ObjectModels::getProperty(const QJSValue& proxy, const QJSValue& key)
{
    return CallHost(proxy, [&](const Model& model, void* object) {
        return AtomStore::ValueOf(model.getProperty(&m_player, model.userData, object, Atom(key)));
    });
}

QJSValue ObjectModels::setProperty(const QJSValue& proxy, const QJSValue& key, const QJSValue& value)
{
    return CallHost(proxy, [&](const Model& model, void* object) {
        model.setProperty(&m_player, model.userData, object, Atom(key), Atom(value));
        return true;
    });
}

QJSValue ObjectModels::deleteProperty(const QJSValue& proxy, const QJSValue& key)
{
    return CallHost(proxy, [&](const Model& model, void* object) {
        return model.deleteProperty(&m_player, model.userData, object, Atom(key));
    });
}

QJSValue ObjectModels::invokeMethod(const QJSValue& proxy, const QJSValue& key, const QJSValue& arguments)
{
    return CallHost(proxy, [&](const Model& model, void* object) {
        const auto argv = ArgumentVector(arguments);
        return AtomStore::ValueOf(
            model.invokeMethod(&m_player, model.userData, object, Atom(key), argv.size() - 1, argv.data()));
    });
}

QJSValue ObjectModels::nextEnumIndex(const QJSValue& proxy, int index)
{
    return CallHost(proxy, [&](const Model& model, void* object) {
        return model.nextEnumIndex(&m_player, model.userData, object, index);
    });
}

QJSValue ObjectModels::getEnumName(const QJSValue& proxy, int index, bool wantsValue)
{
    return CallHost(proxy, [&](const Model& model, void* object) {
        return AtomStore::ValueOf(model.getEnumName(&m_player, model.userData, object, index, wantsValue));
    });
}

} // namespace yole
