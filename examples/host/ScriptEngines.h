#pragma once

#include <Harbex.h>

class QObject;

namespace sketch {

// Every engine's scripts see this object as `canvas`.
void GiveScripts(QObject& canvas);

// The callbacks through which extensions run scripts in the host.
HarbexErrorCode AllocateScriptEngine(const char* engineId);
HarbexErrorCode DisposeScriptEngine(const char* engineId);
HarbexErrorCode EvalScript(const char* engineId, const char* script, const char** outResult);

// For the engines of extensions that were still open at the end.
void DisposeScriptEngines();

} // namespace sketch
