// Structured engine answers and arguments travel as JSON text; scripts see
// them as Qt values (lists, maps, numbers, texts), whatever engine runs them.
#pragma once

#include <QByteArray>
#include <QVariant>

namespace vantor {

// A script's argument as plain Qt values. The script engine hands a script
// object (not an array) to a QVariant parameter as a QJSValue; it becomes a
// map, recursively. Anything else is returned as it is.
QVariant plainArgument(const QVariant& value);

// The JSON text of a list or map argument; "" for an absent or null one.
// False for anything else (a bare number or text), with a log line naming `call`.
bool jsonArgument(const QVariant& value, const char* call, QByteArray* json);

// An engine's JSON text as Qt values; an invalid QVariant (undefined in a
// script) for a null pointer or text that is not JSON.
QVariant jsonAnswer(const char* json);

}  // namespace vantor
