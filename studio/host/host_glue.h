// The script side of the global functions and `require`: plain script
// functions of no declared arguments that pass what they were given on to the
// host objects, converting as the old native functions did (a missing text is
// "undefined", a missing number 0). Compiled before a debugger attaches, so a
// step never stops inside them.
#pragma once

#include <QString>

class QJSEngine;
class QJSValue;

namespace vantor {

// The file name the glue is evaluated under; frames of it are not a caller's.
extern const QString kHostGlueFile;

// Guards the engine against scripts that would end the process inside it:
// joining an array of billions of (empty) elements, as `"" + a` and every
// text conversion of `a` do after `a.length = 4294967295`, exhausts memory;
// such a join throws a RangeError instead.
void guardEngine(QJSEngine& engine);

// An object with the functions getClip, getColor, msg, screenshots, sleep,
// toast and require, calling `functions` and `loader`.
QJSValue hostGlue(QJSEngine& engine, const QJSValue& functions, const QJSValue& loader);

}  // namespace vantor
