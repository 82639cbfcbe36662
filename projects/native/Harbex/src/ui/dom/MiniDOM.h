#pragma once

#include "core/Foundation.h"

#include <player/Yole.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A small bridge from native classes, each described by a table of functions, to a player's script. A failing player
// function throws its error as a `long`, and an exception in script becomes an asexception. Main thread only.
namespace MiniDOM {

class Extension;
class Object;

// Arguments stand at the indexes 1 to `argc`.
using Function = YOLEAtom (*)(Object& self, unsigned argc, const YOLEAtom* argv);

// A table's first row names the class and its base table, and an empty row ends it. A property `width` is served by
// the rows "getWidth" and "setWidth", indexes by "get_index" and "set_index", and deleting by "_delete".
struct FnDecl {
    const char* name = nullptr;
    Function function = nullptr;
    const FnDecl* base = nullptr;
};

inline constexpr long kNoSuchMember = 11;

class asexception : public std::runtime_error {
public:
    using runtime_error::runtime_error;
};

// An object that script is given belongs to the player from then on, unless it is permanent.
class Object {
public:
    static const FnDecl functions[];

    Object(Extension& extension, const FnDecl* table);
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Extension& getExtension() const { return m_extension; }
    const char* getClass() const { return m_table->name; }
    bool isPermanent() const { return m_isPermanent; }
    void makePermanent() { m_isPermanent = true; }

    // Looks in the base tables too. Null when there is no such member.
    Function resolve(std::string_view name) const;
    YOLEAtom call(std::string_view name, unsigned argc, const YOLEAtom* argv);

    // These cover the object's own table only, from a negative index to -1.
    int getNextEnumIndex(int index) const;
    const char* getEnumNameForIndex(int index) const;

    static YOLEAtom toString(Object& self, unsigned, const YOLEAtom*);

    YOLEAtom undefined() const;
    YOLEAtom null() const;
    YOLEAtom NaN() const;
    YOLEAtom string2atom(std::string_view text) const;
    YOLEAtom string2atom(const char* text) const { return string2atom(std::string_view(text ? text : "")); }
    YOLEAtom double2atom(double value) const;
    YOLEAtom int2atom(int32_t value) const;
    YOLEAtom bool2atom(bool value) const;
    YOLEAtom object2atom(Object* object) const;

    std::string atom2string(YOLEAtom atom) const;
    vora::IKZString* atom2IKZString(YOLEAtom atom) const;
    int32_t atom2int(YOLEAtom atom) const;
    bool atom2bool(YOLEAtom atom) const;
    vora::IKZBool* atom2IKZBool(YOLEAtom atom) const;
    double atom2double(YOLEAtom atom) const;
    Object* atom2object(YOLEAtom atom) const;

    bool atomIsUndefined(YOLEAtom atom) const { return atom == undefined(); }
    bool atomIsObject(YOLEAtom atom) const;
    bool atomIsEqual(YOLEAtom left, YOLEAtom right) const;

private:
    Extension& m_extension;
    const FnDecl* m_table;
    bool m_isPermanent = false;
};

// Script finds the class "XClass" under the name "X".
class ObjectClass : public Object {
public:
    static const FnDecl functions[];

    ObjectClass(Extension& extension, const FnDecl* table);

    // Makes an instance for script; null when the class has none.
    virtual std::unique_ptr<Object> _create(unsigned /*argc*/, const YOLEAtom* /*argv*/) { return nullptr; }

    static YOLEAtom toString(Object& self, unsigned, const YOLEAtom*);
};

// One object model in one player. A process-wide list owns the models; one that is removed during a callback of its
// own lasts until that returns.
class Extension : public std::enable_shared_from_this<Extension> {
public:
    // A model that is no plug-in becomes one when the player will not take it otherwise.
    static Extension& add(Opaque_YOLEPlayer* player, const std::string& name, bool isPlugin);
    static void remove(Opaque_YOLEPlayer* player, const std::string& name);
    static void deleteAll();

    Extension(Opaque_YOLEPlayer* player, std::string name) : m_player(player), m_name(std::move(name)) {}

    Opaque_YOLEPlayer* getPlayer() const { return m_player; }
    Object* getRoot() const { return m_roots.empty() ? nullptr : m_roots.back().get(); }
    void setRoot(std::unique_ptr<Object> root);
    void addClass(std::unique_ptr<ObjectClass> objectClass) { m_classes.push_back(std::move(objectClass)); }
    ObjectClass* findClass(const std::string& name) const;

    // Throws the exception that is pending in the player, if there is one.
    void asRethrow() const;

    // Calls a player function whose last parameter is its result, and throws for either kind of failure.
    template <class Result, class PlayerFunction, class... Arguments>
    Result ask(PlayerFunction function, Arguments... arguments) const
    {
        Result result{};
        check(function(m_player, arguments..., &result));
        return result;
    }
    void check(YOLEError error) const;

    YOLEAtom makeString(std::string_view text) const;
    std::string readString(YOLEAtom atom) const;

    YOLEAtom asCreate(std::string_view className, std::vector<YOLEAtom> arguments = {}) const;
    void asSet(YOLEAtom object, std::string_view name, YOLEAtom value) const;
    YOLEAtom asGet(YOLEAtom object, std::string_view name) const;
    YOLEAtom asCall(YOLEAtom object, std::string_view name, std::vector<YOLEAtom> arguments = {}) const;
    YOLEAtom asGetClassObject(std::string_view className) const;
    YOLEAtom asGetRoot() const;

private:
    static const YOLEObjectModelCallbacks kCallbacks;

    Opaque_YOLEPlayer* const m_player;
    const std::string m_name;
    std::vector<std::unique_ptr<ObjectClass>> m_classes;
    // Script may still hold an earlier root, so every root stays as long as the model.
    std::vector<std::unique_ptr<Object>> m_roots;
};

} // namespace MiniDOM
