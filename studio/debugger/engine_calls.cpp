#include "engine_calls.h"

#include <QJSEngine>
#include <QUrl>
#include <private/qjsvalue_p.h>
#include <private/qv4engine_p.h>
#include <private/qv4functionobject_p.h>
#include <private/qv4jscall_p.h>
#include <private/qv4objectiterator_p.h>
#include <private/qv4script_p.h>
#include <private/qv4stackframe_p.h>

#include "script_debugger_private.h"

namespace vantor {

namespace {

// As QJSEngine names its scripts: a file name becomes a file address.
QString sourceOf(const QString& fileName)
{
    return QUrl::fromLocalFile(fileName).toString();
}

// Ends an evaluation or call: its result, or what it threw and where.
ScriptOutcome finish(QV4::ExecutionEngine* v4, QV4::ScopedValue& result)
{
    ScriptOutcome outcome;
    if (v4->hasException) {
        QV4::StackTrace trace;
        result = v4->catchException(&trace);
        outcome.threw = true;
        for (const QV4::StackFrame& frame : trace)
            outcome.stack.append(
                ScriptFrame{frame.function, fileOfSource(frame.source), frame.line, frame.column});
    }
    if (v4->isInterrupted.loadAcquire()) {
        outcome.threw = true;
        outcome.interrupted = true;
        result = v4->newErrorObject(QStringLiteral("Interrupted"));
    }
    outcome.value = QJSValue(v4, result->asReturnedValue());
    return outcome;
}

}  // namespace

QString fileOfSource(const QString& source)
{
    const QUrl url(source);
    if (url.isLocalFile())
        return url.toLocalFile();
    if (url.scheme() == QLatin1String("qrc"))
        return QLatin1Char(':') + url.path();
    return source;
}

ScriptOutcome evaluateScript(QJSEngine& engine, const QString& program, const QString& fileName,
                             int lineNumber, const QString& sourceText)
{
    QV4::ExecutionEngine* v4 = engine.handle();
    if (ScriptDebuggerPrivate* debugger = ScriptDebuggerPrivate::of(v4))
        debugger->scriptLoaded(sourceText.isNull() ? program : sourceText, fileName, lineNumber);
    QV4::Scope scope(v4);
    QV4::ScopedValue result(scope);
    QV4::Script script(v4->rootContext(), QV4::Compiler::ContextType::Global, program,
                       sourceOf(fileName), lineNumber);
    script.strictMode = v4->currentStackFrame && v4->currentStackFrame->v4Function->isStrict();
    script.inheritContext = true;
    script.parse();
    if (!v4->hasException)
        result = script.run();
    return finish(v4, result);
}

ScriptOutcome callFunction(QJSEngine& engine, const QJSValue& function, const QJSValue& thisObject,
                           const QJSValueList& arguments)
{
    QV4::ExecutionEngine* v4 = engine.handle();
    QV4::Scope scope(v4);
    QV4::ScopedValue result(scope);
    QV4::ScopedFunctionObject callee(scope, QJSValuePrivate::convertedToValue(v4, function));
    if (!callee) {
        result = v4->throwTypeError(QStringLiteral("not a function"));
        return finish(v4, result);
    }
    QV4::JSCallData call(scope, arguments.size());
    *call->thisObject = QJSValuePrivate::convertedToValue(v4, thisObject);
    for (int i = 0; i < arguments.size(); ++i)
        call->args[i] = QJSValuePrivate::convertedToValue(v4, arguments.at(i));
    result = callee->call(call);
    return finish(v4, result);
}

void throwValue(QJSEngine& engine, const QJSValue& value)
{
    QV4::ExecutionEngine* v4 = engine.handle();
    QV4::Scope scope(v4);
    QV4::ScopedValue thrown(scope, QJSValuePrivate::convertedToValue(v4, value));
    v4->throwError(thrown);
}

QStringList ownPropertyNames(const QJSValue& value)
{
    QStringList names;
    QV4::ExecutionEngine* v4 = QJSValuePrivate::engine(&value);
    if (!v4)
        return names;
    QV4::Scope scope(v4);
    QV4::ScopedObject object(scope, QJSValuePrivate::convertedToValue(v4, value));
    if (!object)
        return names;
    QV4::ObjectIterator it(scope, object, QV4::ObjectIterator::NoFlags);
    QV4::ScopedPropertyKey key(scope);
    for (key = it.next(); key->isValid(); key = it.next()) {
        if (key->isString() || key->isArrayIndex())
            names << key->toQString();
    }
    return names;
}

QString callingFileName(QJSEngine& engine, const QString& skipFile)
{
    for (QV4::CppStackFrame* frame = engine.handle()->currentStackFrame; frame;
         frame = frame->parent) {
        const QString file = fileOfSource(frame->source());
        if (file != skipFile)
            return file;
    }
    return QString();
}

}  // namespace vantor
