// Calls into the script engine that its public interface lacks in Qt 5:
// evaluations and calls that tell a thrown value from a result and keep the
// call stack of the throw, a throw from a host function, and the file of the
// script that called one. A later Qt has most of them in QJSEngine.
#pragma once

#include <QJSValue>
#include <QString>
#include <QStringList>
#include <QVector>

class QJSEngine;

namespace vantor {

struct ScriptFrame {
    QString function;
    QString fileName;  // as the script was evaluated under ("example.js", a module's path)
    int line = -1;
    int column = -1;  // -1: the engine does not know it
};

struct ScriptOutcome {
    QJSValue value;  // the completion value, or the value thrown
    bool threw = false;
    bool interrupted = false;    // ended by QJSEngine::setInterrupted (a stop)
    QVector<ScriptFrame> stack;  // where it was thrown, innermost first
};

// An attached debugger keeps `sourceText` (the program when null) for the
// line texts of its pauses in that file.
ScriptOutcome evaluateScript(QJSEngine& engine, const QString& program, const QString& fileName,
                             int lineNumber = 1, const QString& sourceText = QString());
ScriptOutcome callFunction(QJSEngine& engine, const QJSValue& function, const QJSValue& thisObject,
                           const QJSValueList& arguments);

// From inside a host function called by a script: the script goes on as if
// that call had thrown `value`.
void throwValue(QJSEngine& engine, const QJSValue& value);

// The file name of the innermost script code running, passing over the
// frames of `skipFile` (the host's own glue code).
QString callingFileName(QJSEngine& engine, const QString& skipFile);

// The names of the object's own properties, those hidden from enumeration
// too, in the engine's order; empty for a value that is no object.
QStringList ownPropertyNames(const QJSValue& object);

// The file name an engine source address stands for.
QString fileOfSource(const QString& source);

}  // namespace vantor
