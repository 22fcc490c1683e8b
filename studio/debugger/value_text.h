// How the variable view writes a value: primitives as their text, arrays and
// plain objects as a short preview of their contents ("[1, 2, 3]",
// "{a: 1, b: \"x\"}"), functions by name. Accessors are shown as
// "[accessor]" and never called; no script code runs.
#pragma once

#include <QString>

namespace QV4 {
class ExecutionEngine;
struct Value;
}  // namespace QV4

namespace vantor {

QString valueText(QV4::ExecutionEngine* engine, const QV4::Value& value);

}  // namespace vantor
