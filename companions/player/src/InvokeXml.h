#pragma once

#include <QJSEngine>

#include <optional>

namespace yole {

// Reads a typed value, or an `invoke` request as {name, arguments}. Markup inside a string is kept as its text.
// Answers nothing when the text is not well-formed.
std::optional<QJSValue> ReadInvokeXml(QJSEngine& engine, const QString& xml);

} // namespace yole
