// How the variable view writes a value: primitives as their text, arrays and
// plain objects as a short preview of their contents ("[1, 2, 3]",
// "{a: 1, b: \"x\"}"), functions by name. Accessors are shown as
// "[accessor]" and never called; no script code runs.
#pragma once

#include <QString>
#include <functional>

namespace QV4 {
class ExecutionEngine;
struct Object;
struct PropertyKey;
struct Value;
}  // namespace QV4

namespace vantor {

QString valueText(QV4::ExecutionEngine* engine, const QV4::Value& value);

// Calls `visit(key, value, accessor)` for each own enumerable property of
// `object` keyed by a string or an index (symbols are left out), in the
// engine's order, until it returns false. An accessor is not called: its
// `value` is undefined.
void forEachProperty(QV4::ExecutionEngine* engine, QV4::Object* object,
                     const std::function<bool(const QV4::PropertyKey& key, const QV4::Value& value,
                                              bool accessor)>& visit);

}  // namespace vantor
