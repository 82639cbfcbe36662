#pragma once

#include "core/HarbexException.h"
#include "core/IService.h"
#include "ui/dom/MiniDOM.h"

namespace vora::dom {

// One call of a method of the class `Harbex`: reads its arguments, which count from 1, and builds its answer.
class MethodCall {
public:
    MethodCall(MiniDOM::Object& script, IServiceContext* context, unsigned argc, const YOLEAtom* argv)
        : m_script(script), m_context(context), m_argc(argc), m_argv(argv)
    {
    }

    const MiniDOM::Object& Script() const { return m_script; }
    IServiceContext* Context() const { return m_context; }

    unsigned Count() const { return m_argc; }
    IKZString* Text(unsigned index) const { return m_script.atom2IKZString(m_argv[index]); }
    IKZBool* Flag(unsigned index) const { return m_script.atom2IKZBool(m_argv[index]); }
    IKZNumber* Integer(unsigned index) const { return IKZNumber::Create(m_script.atom2int(m_argv[index])); }

    template <class Command>
    static Command* Execute(Command* command)
    {
        HarbexException::Assert(command->Execute() == HarbexErrorCode_success, HarbexErrorCode_internalError,
                                "result != HarbexErrorCode_success");
        return command;
    }

    template <class Command, class... Arguments>
    Command* Run(Arguments... arguments) const
    {
        return Execute(Command::Command(m_context, arguments...));
    }

    YOLEAtom Atom(YOLEAtom atom) const { return atom; }
    YOLEAtom Atom(std::string_view text) const { return m_script.string2atom(text); }
    YOLEAtom Atom(IKZString* text) const { return Atom(ToUTF8(text)); }
    YOLEAtom Atom(IKZBool* flag) const { return m_script.bool2atom(flag->Value()); }
    YOLEAtom Atom(IKZNumber* number) const { return Atom(number->IntValue()); }
    YOLEAtom Atom(int number) const { return m_script.int2atom(number); }

    template <class... Values>
    YOLEAtom New(std::string_view className, const Values&... arguments) const
    {
        return m_script.getExtension().asCreate(className, {Atom(arguments)...});
    }

    YOLEAtom NewArray(std::vector<YOLEAtom> elements) const
    {
        return m_script.getExtension().asCreate("Array", std::move(elements));
    }

    template <class Value>
    void Set(YOLEAtom object, std::string_view name, const Value& value) const
    {
        m_script.getExtension().asSet(object, name, Atom(value));
    }

private:
    MiniDOM::Object& m_script;
    IServiceContext* m_context;
    unsigned m_argc;
    const YOLEAtom* m_argv;
};

} // namespace vora::dom
