/*
 * Runs scripts in named QJSEngine instances that live in a map, each with the canvas as a global
 * object. GiveScripts must come before the first allocation, because an engine receives the canvas
 * when it is created.
 */
#include "ScriptEngines.h"

#include <QJSEngine>
#include <map>
#include <string>

namespace sketch {
namespace {

QObject* s_canvas;
std::map<std::string, QJSEngine> s_engines;

} // namespace

void GiveScripts(QObject& canvas)
{
    s_canvas = &canvas;
}

// Extensions that name the same engine share it.
HarbexErrorCode AllocateScriptEngine(const char* engineId)
{
    const auto [entry, isNew] = s_engines.try_emplace(engineId);
    if (!isNew)
        return HarbexErrorCode_engineRefcountIncreased;
    QJSEngine& engine = entry->second;
    // An engine may delete a wrapped object that has no parent, so the canvas must already belong
    // to the window.
    engine.globalObject().setProperty("canvas", engine.newQObject(s_canvas));
    return HarbexErrorCode_success;
}

HarbexErrorCode DisposeScriptEngine(const char* engineId)
{
    s_engines.erase(engineId);
    return HarbexErrorCode_success;
}

HarbexErrorCode EvalScript(const char* engineId, const char* script, const char** outResult)
{
    const auto entry = s_engines.find(engineId);
    if (entry == s_engines.end())
        return HarbexErrorCode_invalidParam;

    // The answer has to outlive this call.
    static QByteArray s_answer;
    QStringList exception;
    // The next evaluation, in any engine, overwrites this answer, so callers must use or copy it
    // before then.
    s_answer = entry->second.evaluate(script, {}, 1, &exception).toString().toUtf8();
    *outResult = s_answer.constData();
    // The list receives a stack trace when the script throws; the answer is then the text of the
    // error.
    return exception.isEmpty() ? HarbexErrorCode_success : HarbexErrorCode_evalScriptCallbackFailed;
}

void DisposeScriptEngines()
{
    s_engines.clear();
}

} // namespace sketch
