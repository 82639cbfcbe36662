#include "player/Yole.h"

#include "WithPlayer.h"

#include <cmath>

using namespace yole;

namespace {

YOLEError MakeAtom(Opaque_YOLEPlayer* player, const QJSValue& value, YOLEAtom* atom)
{
    return WithPlayer(player, atom, [&](Player& live) {
        *atom = live.Atoms().AtomOf(value);
        return kYOLESuccess;
    });
}

// Runs an operation of Prelude.js. When it throws, the exception is left pending and the result is undefined.
YOLEError Operate(Opaque_YOLEPlayer* player, const char* operation, const std::vector<YOLEAtom>& atoms,
                  YOLEAtom* result)
{
    return WithPlayer(player, result && std::ranges::count(atoms, nullptr) == 0, [&](Player& live) {
        QJSValueList arguments;
        std::ranges::transform(atoms, std::back_inserter(arguments), AtomStore::ValueOf);
        const Player::Outcome outcome = live.Attempt(operation, arguments);
        if (outcome.hasThrown)
            live.Atoms().SetException(outcome.value);
        *result = live.Atoms().AtomOf(outcome.hasThrown ? QJSValue() : outcome.value);
        return kYOLESuccess;
    });
}

std::vector<YOLEAtom> WithArguments(std::vector<YOLEAtom> atoms, uint32_t argc, const YOLEAtom* argv)
{
    for (uint32_t index = 1; index <= argc; ++index)
        atoms.push_back(argv ? argv[index] : nullptr);
    return atoms;
}

template <class Value>
YOLEError Convert(Opaque_YOLEPlayer* player, const char* operation, YOLEAtom atom, Value (QJSValue::*read)() const,
                  Value* value)
{
    YOLEAtom converted = nullptr;
    const YOLEError error = Operate(player, operation, {atom}, value ? &converted : nullptr);
    if (error == kYOLESuccess)
        *value = (converted->value.*read)();
    return error;
}

} // namespace

YOLEAtomKind YOLEAtomGetKind(YOLEAtom atom)
{
    const QJSValue value = AtomStore::ValueOf(atom);
    if (value.isNumber())
        return value.toNumber() == value.toInt() ? kYOLEAtomInteger : kYOLEAtomNumber;
    if (value.isString())
        return kYOLEAtomString;
    if (value.isBool())
        return kYOLEAtomBoolean;
    return value.isUndefined() ? kYOLEAtomUndefined : kYOLEAtomObject;
}

bool YOLEAtomIsNull(YOLEAtom atom)
{
    return AtomStore::ValueOf(atom).isNull();
}

YOLEError YOLEAtomGetCanonical(Opaque_YOLEPlayer* player, uint32_t which, YOLEAtom* atom)
{
    switch (which) {
    case kYOLECanonicalUndefined:
        return MakeAtom(player, QJSValue::UndefinedValue, atom);
    case kYOLECanonicalNull:
        return MakeAtom(player, QJSValue::NullValue, atom);
    case kYOLECanonicalNaN:
        return MakeAtom(player, std::nan(""), atom);
    default:
        return kYOLEInvalidParameter;
    }
}

YOLEError YOLEAtomFromUTF8(Opaque_YOLEPlayer* player, const char* bytes, uint32_t length, YOLEAtom* atom)
{
    if (!bytes && length > 0)
        return kYOLEInvalidParameter;
    return MakeAtom(player, QString::fromUtf8(bytes, length), atom);
}

YOLEError YOLEAtomFromDouble(Opaque_YOLEPlayer* player, double value, YOLEAtom* atom)
{
    return MakeAtom(player, value, atom);
}

YOLEError YOLEAtomFromInt32(Opaque_YOLEPlayer* player, int32_t value, YOLEAtom* atom)
{
    return MakeAtom(player, value, atom);
}

YOLEError YOLEAtomFromBool(Opaque_YOLEPlayer* player, bool value, YOLEAtom* atom)
{
    return MakeAtom(player, value, atom);
}

YOLEError YOLEAtomFromHostObject(Opaque_YOLEPlayer* player, void* model, void* object, YOLEAtom className,
                                 YOLEAtom* atom)
{
    return WithPlayer(player, object && className, [&](Player& live) -> YOLEError {
        const std::optional<QJSValue> proxy = live.Models().ProxyOf(model, object, className->value);
        return proxy ? MakeAtom(player, *proxy, atom) : kYOLENotFound;
    });
}

YOLEError YOLEAtomToUTF8(Opaque_YOLEPlayer* player, YOLEAtom atom, char* buffer, uint32_t* length)
{
    QString text;
    if (const YOLEError error = Convert(player, "toText", atom, &QJSValue::toString, length ? &text : nullptr))
        return error;
    const std::string bytes = text.toStdString();
    if (buffer)
        bytes.copy(buffer, *length);
    *length = bytes.size();
    return kYOLESuccess;
}

YOLEError YOLEAtomToDouble(Opaque_YOLEPlayer* player, YOLEAtom atom, double* value)
{
    return Convert(player, "toNumber", atom, &QJSValue::toNumber, value);
}

YOLEError YOLEAtomToInt32(Opaque_YOLEPlayer* player, YOLEAtom atom, int32_t* value)
{
    return Convert(player, "toNumber", atom, &QJSValue::toInt, value);
}

YOLEError YOLEAtomToBool(Opaque_YOLEPlayer* player, YOLEAtom atom, bool* value)
{
    return Convert(player, "toBoolean", atom, &QJSValue::toBool, value);
}

YOLEError YOLEAtomToHostObject(Opaque_YOLEPlayer* player, YOLEAtom atom, void** object)
{
    return WithPlayer(player, atom && object, [&](Player& live) {
        *object = live.Models().ObjectOf(atom->value);
        return kYOLESuccess;
    });
}

YOLEError YOLEObjectCreate(Opaque_YOLEPlayer* player, YOLEAtom className, uint32_t argc, const YOLEAtom* argv,
                           YOLEAtom* object)
{
    return Operate(player, "construct", WithArguments({className}, argc, argv), object);
}

YOLEError YOLEObjectPutProperty(Opaque_YOLEPlayer* player, YOLEAtom object, YOLEAtom name, YOLEAtom value)
{
    YOLEAtom unused = nullptr;
    return Operate(player, "put", {object, name, value}, &unused);
}

YOLEError YOLEObjectGetProperty(Opaque_YOLEPlayer* player, YOLEAtom object, YOLEAtom name, YOLEAtom* value)
{
    return Operate(player, "get", {object, name}, value);
}

YOLEError YOLEObjectInvokeMethod(Opaque_YOLEPlayer* player, YOLEAtom object, YOLEAtom name, uint32_t argc,
                                 const YOLEAtom* argv, YOLEAtom* result)
{
    return Operate(player, "invoke", WithArguments({object, name}, argc, argv), result);
}

YOLEError YOLEObjectGetClassObject(Opaque_YOLEPlayer* player, YOLEAtom className, YOLEAtom* object)
{
    return Operate(player, "findClass", {className}, object);
}

YOLEError YOLEObjectGetRoot(Opaque_YOLEPlayer* player, YOLEAtom* object)
{
    return Operate(player, "root", {}, object);
}

bool YOLEPlayerRetrieveException(Opaque_YOLEPlayer* player, YOLEAtom* exception)
{
    const std::shared_ptr<Player> live = Player::Find(player);
    const std::optional<QJSValue> pending = live ? live->Atoms().TakeException() : std::nullopt;
    if (pending && exception)
        *exception = live->Atoms().AtomOf(*pending);
    return pending.has_value();
}

YOLEError YOLEPlayerSetStandardException(Opaque_YOLEPlayer* player, YOLEAtom message, int32_t errorID, const char* type)
{
    return WithPlayer(player, message && type, [&](Player& live) {
        live.Atoms().SetException(live.Attempt("makeError", {QString(type), message->value, errorID}).value);
        return kYOLESuccess;
    });
}
