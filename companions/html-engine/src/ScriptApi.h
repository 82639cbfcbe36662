#pragma once

#include "Library.h"

#include <QString>

namespace html_engine {

// Makes a call of window.harbex. The request is a JSON array of the method's name and its texts; the answer is a
// JSON array that holds the result, if there is one, or an object whose "error" says why the call could not be made.
QString CallScriptApi(const Library& library, QString request);

} // namespace html_engine
