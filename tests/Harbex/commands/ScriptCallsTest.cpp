/*
 * Runs script calls from a page through the command classes and checks what reaches the host's
 * script callbacks. The first call prepares the engine: it is allocated, given its include path
 * and fed the script file, and after that each call is evaluated as one line of script. A step
 * that fails ends the call with an error code, and the next call resumes at that step. The host's
 * callbacks are recorded in host.calls, their return codes come from host.results, and
 * onEvalScript supplies the text that a script returns.
 */
#include "CallTest.h"

#include "commands/CmdEvalRawScript.h"
#include "commands/CmdEvalScript.h"

#include <QCoreApplication>
#include <QJSEngine>

namespace vora::commands {
namespace {

using namespace std::string_literals;

// Offers two ways in: the inherited Call sends a request by function name and gives back the error
// code with a short form of the answer, while Run executes a command object directly.
class ScriptCallsTest : public CallTest {
protected:
    // The script file is written after Start, which works because it is not read before the first
    // call.
    void StartWithScript(const std::string& script)
    {
        Start({.mainPath = "./main.zbn", .scriptPath = "./host.js", .scriptEngine = "engine"});
        test::WriteFile(folder / "host.js", script);
    }

    // Bypasses the XML request, so a test can pass values that XML cannot carry or types that Call
    // does not offer. It expects the command to succeed and returns its result as UTF-8.
    template <class Command>
    std::string Run(auto... inputs)
    {
        auto* command = Command::Command(host.Context(), IKZString::Create(caller), inputs...);
        EXPECT_EQ(command->Execute(), HarbexErrorCode_success);
        return ToUTF8(command->GetResult());
    }
};

TEST_F(ScriptCallsTest, ArgumentsSurviveARealEngineByteForByte)
{
    // QCoreApplication keeps a reference to argc, so the variable has to outlive it. The engine in
    // turn needs an application object to exist.
    int argc = 0;
    const QCoreApplication application(argc, nullptr);
    QJSEngine engine;
    host.onEvalScript = [&](const std::string&, const std::string& script) {
        const QJSValue result = engine.evaluate(QString::fromStdString(script));
        EXPECT_FALSE(result.isError()) << script;
        return result.toString().toStdString();
    };
    // The undeclared variable kept becomes a property of the global object, where the lambda below
    // finds it after the call. The returned number shows how many arguments arrived.
    StartWithScript("function keep() { kept = Array.from(arguments); return '<number>' + kept.length + '</number>'; }");
    const auto kept = [&] {
        Texts texts;
        for (const QString& text : engine.globalObject().property("kept").toVariant().toStringList())
            texts.push_back(text.toStdString());
        return texts;
    };

    // Each text is awkward inside a quoted literal: quotes, a backslash at the very end, text that
    // would close the literal and go on as code, line breaks, the separators U+2028 and U+2029,
    // and format or escape sequences that must stay plain text.
    const Texts arguments{
        "",      "it's \"so\"",       "C:\\new\\", "\\'); injected(); ('", "a\nb\r\nc\td", "\u2028\u2029",
        "é😀<&>", "%@ %s \\u0041 ${x}"};
    EXPECT_EQ(Call("keep", arguments), "0 8");
    EXPECT_EQ(kept(), arguments);

    // The literal is split because \0 followed by 1 would be read as one octal escape, and the
    // suffix s keeps the leading NUL in the string. XML 1.0 cannot carry NUL or U+0001, hence Run
    // instead of Call.
    const std::string beyondXml = "\0"
                                  "1\x01\x7f"s;
    Run<CmdEvalScript>("keep"_kz, IKZList::Create({IKZString::Create(beyondXml)}));
    EXPECT_THAT(kept(), ElementsAre(beyondXml));
}

TEST_F(ScriptCallsTest, AResultThatIsNotXmlCannotBreakTheAnswer)
{
    Start();
    host.onEvalScript = [](const std::string&, const std::string&) { return "1 < 2\x01"; };
    IKZMutableString* response = IKZMutableString::Create();

    // The raw call is used to see the exact response. The text is escaped and U+0001, which XML
    // forbids, is replaced by U+FFFD; the status is still Complete.
    EXPECT_EQ(factory->HandleRawCall(caller, IKZString::Create(RequestText("f", {})), response),
              HarbexErrorCode_success);
    EXPECT_EQ(ToUTF8(response), R"(<object><property id="status"><string>HarbexRequestComplete</string></property>)"
                                "<property id=\"data\">1 &lt; 2\uFFFD</property></object>");
}

TEST_F(ScriptCallsTest, TheEngineIsPreparedOnce)
{
    StartWithScript("script");
    EXPECT_EQ(Call("getData", {"a", "b"}), "0 Complete");
    // Numbers and booleans become bare literals and strings quoted ones, so the number 1 and the
    // text 1 stay distinct in the script.
    Run<CmdEvalScript>("mixed"_kz, IKZList::Create({IKZNumber::Create(1), IKZBool::True(), "1"_kz}));
    Run<CmdEvalRawScript>("raw('\\n')"_kz, "id"_kz);

    // The include path has to be set before the script file is evaluated. Three calls follow, but
    // the preparing steps occur once, and the raw script arrives unchanged.
    EXPECT_THAT(host.calls,
                ElementsAre("AllocateEvalScriptEngine(engine)",
                            testing::StartsWith("AddScriptEngineIncludeSearchPath(engine|" + folder.string()),
                            "EvalScript(engine|script)", "EvalScript(engine|getData('a', 'b'))",
                            "EvalScript(engine|mixed(1, true, '1'))", "EvalScript(engine|raw('\\n'))"));
}

TEST_F(ScriptCallsTest, APageWithoutAScriptFileGetsABareEngineOfItsType)
{
    Start({.scriptEngine = "engine"});
    // This code is not zero, yet it must count as success, since the call below completes.
    host.results["AllocateEvalScriptEngineType"] = HarbexErrorCode_engineRefcountIncreased;

    EXPECT_EQ(Call("f"), "0 Complete");
    EXPECT_THAT(host.calls, ElementsAre("AllocateEvalScriptEngineType(" + Caller().engineId + "|2)",
                                        "EvalScript(" + Caller().engineId + "|f())"));
}

TEST_F(ScriptCallsTest, AFailedStepIsLoggedAndIsTheFirstToBeTriedAgain)
{
    StartWithScript("");
    test::fs::remove(folder / "host.js");
    // All three steps fail at first. Allocation turns the host's 39 into 27, whereas 44 from the
    // include path is passed on as it is.
    host.results = {{"AllocateEvalScriptEngine", 39}, {"AddScriptEngineIncludeSearchPath", 44}, {"EvalScript", 9}};
    EXPECT_EQ(Call("f"), "27 Failed");
    host.results.erase("AllocateEvalScriptEngine");
    EXPECT_EQ(Call("f"), "44 Failed");
    // A host without this callback is tolerated: the call goes on to the script file, which is
    // missing, and so ends with 26.
    host.results["AddScriptEngineIncludeSearchPath"] = HarbexErrorCode_addIncludePathCallbackNotFound;
    EXPECT_EQ(Call("f"), "26 Failed");
    test::WriteFile(folder / "host.js", "script");
    // The file can now be read but its evaluation fails with 9, which is again reported as 26. The
    // same 9 from the call itself, further down, is passed on unchanged.
    EXPECT_EQ(Call("f"), "26 Failed");
    host.results.erase("EvalScript");
    EXPECT_EQ(Call("f"), "0 Complete");
    host.results["EvalScript"] = HarbexErrorCode_evalScriptCallbackFailed;
    EXPECT_EQ(Call("f"), "9 Failed");

    // Calls one and two tried the allocation, two and three the include path. Once a step has
    // succeeded it is not repeated.
    EXPECT_EQ(host.Calls("AllocateEvalScriptEngine").size(), 2u);
    EXPECT_EQ(host.Calls("AddScriptEngineIncludeSearchPath").size(), 2u);
    EXPECT_THAT(host.Calls("EvalScript"), ElementsAre("engine|script", "engine|script", "engine|f()", "engine|f()"));
    EXPECT_THAT(host.Errors(), testing::Contains(HasSubstr("script file for scripting engine <engine> (")));
}

TEST_F(ScriptCallsTest, AByteOrderMarkChoosesTheEncodingOfTheScriptFile)
{
    StartWithScript("");
    // The same letter in UTF-8, big-endian UTF-16 and little-endian UTF-16, each after its mark.
    // The suffix s is needed for the zero bytes.
    for (const std::string& bytes : {"\xEF\xBB\xBF\xC3\xA9"s, "\xFE\xFF\0\xE9"s, "\xFF\xFE\xE9\0"s}) {
        test::WriteFile(folder / "host.js", bytes);
        // Clearing the flag makes the next call read the file again. The expected script shows
        // that the mark itself is kept as U+FEFF.
        Caller().scriptFileLoaded = false;
        host.calls.clear();
        Call("f");
        EXPECT_THAT(host.Calls("EvalScript"), ElementsAre("engine|\uFEFFé", "engine|f()"));
    }
}

TEST_F(ScriptCallsTest, ACallInsideACallIsRefusedButRawScriptsNest)
{
    Start();
    // While outer() is being evaluated, an ordinary call is refused with 25, but a raw script runs
    // and may start another one, whose text deeper comes back through both levels.
    host.onEvalScript = [&](const std::string&, const std::string& script) -> std::string {
        if (script == "outer()")
            return "<string>" + Call("inner") + ", " + Run<CmdEvalRawScript>("raw"_kz, "id"_kz) + "</string>";
        return script == "raw" ? Run<CmdEvalRawScript>("deeper"_kz, "id"_kz) : script;
    };
    EXPECT_EQ(Call("outer"), "0 '25 Failed, deeper'");
    // The refusal lasts no longer than the outer call.
    EXPECT_EQ(Call("inner"), "0 Complete");
}

TEST_F(ScriptCallsTest, AScriptMayTerminateTheLibrary)
{
    StartWithScript("quit()");
    // The library goes away while the script file is being evaluated. The call must notice this
    // when the callback returns and answer 22, extension not found, without going on to f().
    host.onEvalScript = [&](const std::string&, const std::string&) {
        host.Terminate();
        return "";
    };
    EXPECT_EQ(Call("f"), "22 Failed");
}

} // namespace
} // namespace vora::commands
