#include "ui/dom/MiniDOM.h"

#include "ui/yole/YoleFramework.h"

#include <algorithm>

namespace MiniDOM {

using vora::services::ui::yole::Yole;

namespace {

// Never destroyed, because a host may terminate the library from an exit handler.
std::vector<std::shared_ptr<Extension>>& Models()
{
    static auto& s_models = *new std::vector<std::shared_ptr<Extension>>;
    return s_models;
}

// Makes room for index 0, which the player does not read.
const YOLEAtom* ToArgumentVector(std::vector<YOLEAtom>& arguments)
{
    arguments.insert(arguments.begin(), nullptr);
    return arguments.data();
}

// Leaves an exception of the conversion pending.
std::string ReadText(Opaque_YOLEPlayer* player, YOLEAtom atom)
{
    uint32_t length = 0;
    YOLEError error = Yole().AtomToUTF8(player, atom, nullptr, &length);
    std::string text(length, '\0');
    if (error == kYOLESuccess)
        error = Yole().AtomToUTF8(player, atom, text.data(), &length);
    if (error != kYOLESuccess)
        throw long{error};
    return text.substr(0, length);
}

} // namespace

Extension& Extension::add(Opaque_YOLEPlayer* player, const std::string& name, bool isPlugin)
{
    Extension& model = *Models().emplace_back(std::make_shared<Extension>(player, name));
    if (isPlugin || Yole().PlayerExtendObjectModel(player, &model, name.c_str(), &kCallbacks) != kYOLESuccess)
        Yole().PlayerAddPluginObjectModel(player, &model, name.c_str(), &kCallbacks);
    return model;
}

void Extension::remove(Opaque_YOLEPlayer* player, const std::string& name)
{
    const auto isMeant = [&](const auto& model) { return model->m_player == player && model->m_name == name; };
    const auto found = std::ranges::find_if(Models(), isMeant);
    if (found == Models().end())
        return;
    const std::shared_ptr<Extension> model = *found;
    Models().erase(found);
    Yole().PlayerDisconnectObjectModelExtension(player, name.c_str());
}

void Extension::deleteAll()
{
    while (!Models().empty())
        remove(Models().back()->m_player, Models().back()->m_name);
}

void Extension::setRoot(std::unique_ptr<Object> root)
{
    m_roots.emplace_back(std::move(root))->makePermanent();
}

ObjectClass* Extension::findClass(const std::string& name) const
{
    const std::string className = name + "Class";
    const auto found = std::ranges::find(m_classes.rbegin(), m_classes.rend(), className, &Object::getClass);
    return found == m_classes.rend() ? nullptr : found->get();
}

void Extension::asRethrow() const
{
    YOLEAtom exception = nullptr;
    if (Yole().PlayerRetrieveException(m_player, &exception))
        throw asexception(ReadText(m_player, exception));
}

void Extension::check(YOLEError error) const
{
    if (error != kYOLESuccess)
        throw long{error};
    asRethrow();
}

YOLEAtom Extension::makeString(std::string_view text) const
{
    return ask<YOLEAtom>(Yole().AtomFromUTF8, text.data(), text.size());
}

std::string Extension::readString(YOLEAtom atom) const
{
    std::string text = ReadText(m_player, atom);
    asRethrow();
    return text;
}

YOLEAtom Extension::asCreate(std::string_view className, std::vector<YOLEAtom> arguments) const
{
    const size_t argc = arguments.size();
    return ask<YOLEAtom>(Yole().ObjectCreate, makeString(className), argc, ToArgumentVector(arguments));
}

void Extension::asSet(YOLEAtom object, std::string_view name, YOLEAtom value) const
{
    check(Yole().ObjectPutProperty(m_player, object, makeString(name), value));
}

YOLEAtom Extension::asGet(YOLEAtom object, std::string_view name) const
{
    return ask<YOLEAtom>(Yole().ObjectGetProperty, object, makeString(name));
}

YOLEAtom Extension::asCall(YOLEAtom object, std::string_view name, std::vector<YOLEAtom> arguments) const
{
    const size_t argc = arguments.size();
    return ask<YOLEAtom>(Yole().ObjectInvokeMethod, object, makeString(name), argc, ToArgumentVector(arguments));
}

YOLEAtom Extension::asGetClassObject(std::string_view className) const
{
    return ask<YOLEAtom>(Yole().ObjectGetClassObject, makeString(className));
}

YOLEAtom Extension::asGetRoot() const
{
    return ask<YOLEAtom>(Yole().ObjectGetRoot);
}

} // namespace MiniDOM
