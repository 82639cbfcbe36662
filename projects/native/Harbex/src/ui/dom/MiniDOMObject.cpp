#include "ui/dom/MiniDOM.h"

#include "ui/yole/YoleFramework.h"

namespace MiniDOM {

using vora::services::ui::yole::Yole;

const FnDecl Object::functions[] = {{"Object"}, {"toString", Object::toString}, {}};
const FnDecl ObjectClass::functions[] = {{"ObjectClass"}, {"toString", ObjectClass::toString}, {}};

Object::Object(Extension& extension, const FnDecl* table) : m_extension(extension), m_table(table)
{
    if (!table)
        throw "Argument error";
}

Function Object::resolve(std::string_view name) const
{
    for (const FnDecl* table = m_table; table; table = table->base) {
        for (const FnDecl* row = table + 1; row->name; ++row) {
            if (row->name == name)
                return row->function;
        }
    }
    return nullptr;
}

YOLEAtom Object::call(std::string_view name, unsigned argc, const YOLEAtom* argv)
{
    const Function function = resolve(name);
    if (!function)
        throw kNoSuchMember;
    return function(*this, argc, argv);
}

int Object::getNextEnumIndex(int index) const
{
    const int next = std::max(index, 0) + 1;
    return getEnumNameForIndex(next) ? next : -1;
}

const char* Object::getEnumNameForIndex(int index) const
{
    for (int row = 1; m_table[row].name; ++row) {
        if (row == index)
            return m_table[row].name;
    }
    return nullptr;
}

YOLEAtom Object::toString(Object& self, unsigned, const YOLEAtom*)
{
    return self.string2atom(std::string("[DOMObject ") + self.getClass() + "]");
}

YOLEAtom Object::undefined() const
{
    return m_extension.ask<YOLEAtom>(Yole().AtomGetCanonical, kYOLECanonicalUndefined);
}

YOLEAtom Object::null() const
{
    return m_extension.ask<YOLEAtom>(Yole().AtomGetCanonical, kYOLECanonicalNull);
}

YOLEAtom Object::NaN() const
{
    return m_extension.ask<YOLEAtom>(Yole().AtomGetCanonical, kYOLECanonicalNaN);
}

YOLEAtom Object::string2atom(std::string_view text) const
{
    return m_extension.makeString(text);
}

YOLEAtom Object::double2atom(double value) const
{
    return m_extension.ask<YOLEAtom>(Yole().AtomFromDouble, value);
}

YOLEAtom Object::int2atom(int32_t value) const
{
    return m_extension.ask<YOLEAtom>(Yole().AtomFromInt32, value);
}

YOLEAtom Object::bool2atom(bool value) const
{
    return m_extension.ask<YOLEAtom>(Yole().AtomFromBool, value);
}

YOLEAtom Object::object2atom(Object* object) const
{
    if (!object)
        return null();
    const YOLEAtom className = string2atom(object->getClass());
    return m_extension.ask<YOLEAtom>(Yole().AtomFromHostObject, &object->m_extension, object, className);
}

std::string Object::atom2string(YOLEAtom atom) const
{
    return m_extension.readString(atom);
}

vora::IKZString* Object::atom2IKZString(YOLEAtom atom) const
{
    return vora::IKZString::Create(atom2string(atom));
}

int32_t Object::atom2int(YOLEAtom atom) const
{
    return m_extension.ask<int32_t>(Yole().AtomToInt32, atom);
}

bool Object::atom2bool(YOLEAtom atom) const
{
    return m_extension.ask<bool>(Yole().AtomToBool, atom);
}

vora::IKZBool* Object::atom2IKZBool(YOLEAtom atom) const
{
    return vora::IKZBool::Create(atom2bool(atom));
}

double Object::atom2double(YOLEAtom atom) const
{
    return m_extension.ask<double>(Yole().AtomToDouble, atom);
}

Object* Object::atom2object(YOLEAtom atom) const
{
    void* object = m_extension.ask<void*>(Yole().AtomToHostObject, atom);
    if (!object)
        throw kNoSuchMember;
    return static_cast<Object*>(object);
}

bool Object::atomIsObject(YOLEAtom atom) const
{
    return Yole().AtomGetKind(atom) == kYOLEAtomObject && !Yole().AtomIsNull(atom);
}

bool Object::atomIsEqual(YOLEAtom left, YOLEAtom right) const
{
    const YOLEAtomKind kind = Yole().AtomGetKind(left);
    if (kind != Yole().AtomGetKind(right))
        return false;
    if (kind == kYOLEAtomInteger || kind == kYOLEAtomNumber)
        return atom2double(left) == atom2double(right);
    return kind == kYOLEAtomString ? atom2string(left) == atom2string(right) : left == right;
}

ObjectClass::ObjectClass(Extension& extension, const FnDecl* table) : Object(extension, table)
{
    makePermanent();
}

YOLEAtom ObjectClass::toString(Object& self, unsigned, const YOLEAtom*)
{
    constexpr std::string_view kSuffix = "Class";
    std::string name = self.getClass();
    if (name.size() > kSuffix.size() && name.ends_with(kSuffix))
        name.resize(name.size() - kSuffix.size());
    return self.string2atom("[DOMClass " + name + "]");
}

} // namespace MiniDOM
